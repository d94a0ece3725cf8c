#!/usr/bin/env python3
"""--print benchmark: N file names through `dropvane --print --files-from -`.

Feeds N names on standard input and times, from the start of the process to the
last line read from its standard output, Dropvane with the sample settings
against the floor: a plain loop (lines_floor) writing the same lines, started
the same way. Medians of interleaved runs, and their ratio:

  bench/headless_print.py [--build BUILD] [--runs 5] [N]      (default N: 100000)
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(command, stdin_path, env, peak_memory):
    """Milliseconds from the start to the end of the output, the peak memory (MB)
    and the output. The memory is measured by peak_memory, a small parent of the
    command: started from here, the command would count this harness's memory
    (the lines it holds) as its own."""
    with open(stdin_path, "rb") as stdin, tempfile.NamedTemporaryFile("r") as report:
        start = time.monotonic_ns()
        process = subprocess.Popen([peak_memory, report.name] + command, stdin=stdin,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        output = process.stdout.read()
        end = time.monotonic_ns()
        stderr = process.stderr.read()
        if process.wait() != 0:
            sys.exit(f"{command[0]} failed ({process.returncode}):\n{stderr.decode()}")
        peak = int(report.read()) / 1024
    return (end - start) / 1e6, peak, output


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("count", type=int, nargs="?", default=100000)
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    program = os.path.join(build, "bin", "dropvane")
    floor = os.path.join(build, "bench", "lines_floor")
    peak_memory = os.path.join(build, "bench", "peak_memory")
    for path in (program, floor, peak_memory):
        if not os.path.exists(path):
            sys.exit(f"missing {path}: build the dropvane, lines_floor and peak_memory "
                     "targets first")

    extensions = ["png", "txt", "sca", "exr", "bin"]
    with tempfile.TemporaryDirectory() as scratch:
        # The home is there; the tool makes only its own folder in it.
        os.mkdir(os.path.join(scratch, "user"))
        names = os.path.join(scratch, "names")
        with open(names, "w") as out:
            for i in range(args.count):
                out.write(f"/data/shots/seq{i // 100}/file{i:05}.{extensions[i % 5]}\n")
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "KRT_APPLICATION")}
        env.update(DROPVANE_SETTINGS=os.path.join(here, "..", "src", "xml", "Setting.xml"),
                   USERPROFILE=os.path.join(scratch, "user"))

        dropvane = [program, "--print", "--files-from", "-"]
        _, _, lines = run(dropvane, names, env, peak_memory)
        expected = os.path.join(scratch, "lines")
        with open(expected, "wb") as out:
            out.write(lines)
        cases = [("floor: a plain loop writing the lines", [floor, expected]),
                 (f"dropvane --print, {args.count} names", dropvane)]
        times = {name: [] for name, _ in cases}
        peaks = {name: [] for name, _ in cases}
        for _ in range(args.runs):
            for name, command in cases:
                took, peak, output = run(command, names, env, peak_memory)
                if output != lines:
                    sys.exit(f"{command[0]} wrote other lines than the first run")
                times[name].append(took)
                peaks[name].append(peak)

        count = lines.count(b"\n")
        print(f"{args.count} names, {count} lines ({len(lines) / 1e6:.1f} MB); "
              f"median of {args.runs} interleaved runs, start to last line:")
        medians = {name: statistics.median(times[name]) for name, _ in cases}
        for name, _ in cases:
            print(f"  {name:40} {medians[name]:8.1f} ms {max(peaks[name]):6.0f} MB")
        ratio = medians[cases[1][0]] / medians[cases[0][0]]
        print(f"  {'ratio':40} {ratio:8.1f}x (goal: within 2x)")


if __name__ == "__main__":
    main()

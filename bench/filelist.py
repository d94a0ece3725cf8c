#!/usr/bin/env python3
"""Command-line benchmark: N files named on the command line.

Starts, in one run and interleaved, a minimal Qt 6 window (the floor) and
Dropvane with N file arguments, on the offscreen platform, and reports for each
the time to the first paint of the window, the time until the list scrolled to
its end has painted (the paintprobe library scrolls it as a user would), the time
from then to the process's end (the paintprobe library closes the window as a
user would), and the peak memory; each time also as a ratio to the minimal
window's first paint or close in the same run. Medians of the runs:

  bench/filelist.py [--build BUILD] [--runs 5] [N ...]      (default N: 1000 10000)
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

PROBE_LINE = re.compile(r"paintprobe: shown_ms=(\S+) painted_ms=(\S+)")
BUILT_LINE = re.compile(r"paintprobe: built_ms=(\S+)")


def run(command, env, probe, peak_memory):
    """First paint (ms), every row made (ms), close (ms) and peak memory (MB) of one
    start. The memory is measured by peak_memory, a small parent that preloads the
    probe into the command alone (started from here, the command would count
    this harness's memory as its own)."""
    start_ns = time.monotonic_ns()
    with tempfile.NamedTemporaryFile("r") as report:
        process = subprocess.Popen([peak_memory, "--preload", probe, report.name] + command,
                                   env=dict(env, PAINTPROBE_T0_NS=str(start_ns)),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        stderr = process.stderr.read()
        process.wait()
        end_ns = time.monotonic_ns()
        peak_kb = int(report.read() or 0)
    painted = built = None
    for line in stderr.splitlines():
        match = PROBE_LINE.match(line)
        if match:
            painted = built = float(match.group(2))
        match = BUILT_LINE.match(line)
        if match:
            built = float(match.group(1))
    if painted is None:
        sys.exit(f"no paint reported by {command[0]} (exit {process.returncode}):\n{stderr}")
    return painted, built, (end_ns - start_ns) / 1e6 - built, peak_kb / 1024


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("counts", type=int, nargs="*", default=[1000, 10000])
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    probe = os.path.join(build, "bench", "libpaintprobe.so")
    minimal = os.path.join(build, "bench", "minimal_window")
    program = os.path.join(build, "bin", "dropvane")
    peak_memory = os.path.join(build, "bench", "peak_memory")
    for path in (probe, minimal, program, peak_memory):
        if not os.path.exists(path):
            sys.exit(f"missing {path}: build the dropvane, minimal_window, paintprobe "
                     f"and peak_memory targets first")

    extensions = ["png", "txt", "sca", "exr", "bin"]
    with tempfile.TemporaryDirectory() as scratch:
        # The home is there; the tool makes only its own folder in it.
        os.mkdir(os.path.join(scratch, "user"))
        runtime = os.path.join(scratch, "runtime")
        os.mkdir(runtime, 0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DROPVANE_SETTINGS", "KRT_APPLICATION", "LD_PRELOAD")}
        env.update(QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime,
                   USERPROFILE=os.path.join(scratch, "user"))
        print(f"median of {args.runs} interleaved runs (offscreen)")
        for count in args.counts:
            files = [f"/data/shots/seq{i // 100}/file{i:05}.{extensions[i % 5]}"
                     for i in range(count)]
            # Past what a command line holds, the names come from a list file.
            if count > 20000:
                listed = os.path.join(scratch, f"files{count}.txt")
                with open(listed, "w") as out:
                    out.write("\n".join(files) + "\n")
                files = ["--files-from", listed]
            # A start waits a moment for others to merge with; --new-window does not.
            cases = [("minimal Qt window", [minimal]),
                     (f"Dropvane, {count} files", [program] + files),
                     ("  the same, --new-window", [program, "--new-window"] + files)]
            results = {name: [] for name, _ in cases}
            for name, command in cases:  # warm the caches once
                run(command, env, probe, peak_memory)
            for _ in range(args.runs):
                for name, command in cases:
                    results[name].append(run(command, env, probe, peak_memory))
            floor_paint, _, floor_close, _ = (statistics.median(r[k] for r in results[cases[0][0]])
                                              for k in range(4))
            for name, _ in cases:
                painted, built, closed, peak = (statistics.median(r[k] for r in results[name])
                                                for k in range(4))
                print(f"  {name:28} first paint {painted:7.0f} ms ({painted / floor_paint:5.1f}x)"
                      f"   at end {built:7.0f} ms ({built / floor_paint:5.1f}x)"
                      f"   close {closed:6.0f} ms ({closed / max(floor_close, 0.1):5.1f}x)"
                      f"   peak {peak:5.0f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())

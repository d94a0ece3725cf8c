#!/usr/bin/env python3
"""Start-up benchmark: the built program against a minimal Qt window.

Starts, in one run and interleaved, a minimal Qt 6 window (built with the same
flags), Dropvane on the sample settings, and Dropvane on settings with many
profiles, on the offscreen platform. Each start is timed to the end of its first
paint pass by the paintprobe library (LD_PRELOAD), which also closes the window.
Prints the median of each and the goals:

  bench/startup.py [--build BUILD] [--runs 31] [--profiles 200] [--program PATH]

--program times another build of Dropvane (with its xml/Setting.xml beside it)
instead of BUILD's.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

PROBE_LINE = re.compile(r"paintprobe: shown_ms=(\S+) painted_ms=(\S+) (.*)")


def settings_with_profiles(count):
    exes = "".join(
        f'<EXE name="Profile {i}"><FILECMD fileExt="txt"><TYPE interface="Any">'
        f'<ENTRY tag="open" line="open ~file~"/></TYPE></FILECMD>'
        f'<CMD><ARG line="~file~"/></CMD></EXE>'
        for i in range(count))
    return ('<R><GENERAL><ENTRY name="Any" extention="*.*"/></GENERAL>'
            + exes + "</R>")


def start(command, env):
    env = dict(env, PAINTPROBE_T0_NS=str(time.monotonic_ns()))
    done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True, timeout=60)
    for line in done.stderr.splitlines():
        match = PROBE_LINE.match(line)
        if match:
            return float(match.group(2)), match.group(3)
    sys.exit(f"no paint reported by {command[0]} (exit {done.returncode}):\n"
             + done.stderr)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--runs", type=int, default=31)
    parser.add_argument("--profiles", type=int, default=200)
    parser.add_argument("--program")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    probe = os.path.join(build, "bench", "libpaintprobe.so")
    minimal = os.path.join(build, "bench", "minimal_window")
    program = os.path.abspath(args.program or os.path.join(build, "bin", "dropvane"))
    for path in (probe, minimal, program):
        if not os.path.exists(path):
            sys.exit(f"missing {path}: build the dropvane, minimal_window and "
                     f"paintprobe targets first")

    with tempfile.TemporaryDirectory() as scratch:
        runtime = os.path.join(scratch, "runtime")
        os.mkdir(runtime, 0o700)
        many = os.path.join(scratch, "Setting.xml")
        with open(many, "w") as out:
            out.write(settings_with_profiles(args.profiles))
        base = {k: v for k, v in os.environ.items()
                if k not in ("DROPVANE_SETTINGS", "KRT_APPLICATION", "LD_PRELOAD")}
        base.update(QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime,
                    USERPROFILE=os.path.join(scratch, "user"), LD_PRELOAD=probe)
        cases = [
            ("minimal Qt window", [minimal], base),
            ("Dropvane, sample settings", [program], base),
            (f"Dropvane, {args.profiles} profiles", [program],
             dict(base, DROPVANE_SETTINGS=many)),
        ]
        times = {name: [] for name, _, _ in cases}
        libraries = {}
        for name, command, env in cases:  # warm the caches once
            start(command, env)
        for _ in range(args.runs):
            for name, command, env in cases:
                ms, loaded = start(command, env)
                times[name].append(ms)
                libraries[name] = loaded

    medians = {name: statistics.median(values) for name, values in times.items()}
    print(f"first paint, median of {args.runs} interleaved runs (offscreen):")
    for name, _, _ in cases:
        print(f"  {name:32} {medians[name]:7.1f} ms   {libraries[name]}")
    floor, sample, many_ms = (medians[name] for name, _, _ in cases)
    ratio = sample / floor
    added = many_ms - sample
    print(f"sample settings vs minimal window: {ratio:.2f}x (goal: within 1.3x)")
    print(f"{args.profiles} profiles add {added:.1f} ms (goal: under 60 ms)")
    return 0 if ratio <= 1.3 and added < 60 else 1


if __name__ == "__main__":
    sys.exit(main())

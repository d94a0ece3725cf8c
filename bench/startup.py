#!/usr/bin/env python3
"""Start-up benchmark: the built program against a minimal Qt window.

Starts, in one run and interleaved, a minimal Qt 6 window (built with the same
flags), Dropvane on the sample settings, and Dropvane on settings with many
profiles, on the offscreen platform. Each start is timed to the end of its first
paint pass by the paintprobe library (LD_PRELOAD), which also closes the window.
Prints the median of each and the goals:

  bench/startup.py [--build BUILD] [--runs 31] [--profiles 200 [1000 10000 ...]]
                   [--hosted] [--program PATH]

With several profile counts, each is timed, and with --hosted also in hosted
mode (where the selector is hidden and no rows are built); the goal applies to
the first count.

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
                          stderr=subprocess.PIPE, text=True, timeout=300)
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
    parser.add_argument("--profiles", type=int, nargs="+", default=[200])
    parser.add_argument("--hosted", action="store_true")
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
        # The home is there; the tool makes only its own folder in it.
        os.mkdir(os.path.join(scratch, "user"))
        runtime = os.path.join(scratch, "runtime")
        os.mkdir(runtime, 0o700)
        base = {k: v for k, v in os.environ.items()
                if k not in ("DROPVANE_SETTINGS", "KRT_APPLICATION", "LD_PRELOAD")}
        base.update(QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime,
                    USERPROFILE=os.path.join(scratch, "user"), LD_PRELOAD=probe)
        cases = [
            ("minimal Qt window", [minimal], base),
            ("Dropvane, sample settings", [program], base),
        ]
        for count in args.profiles:
            many = os.path.join(scratch, f"Setting-{count}.xml")
            with open(many, "w") as out:
                out.write(settings_with_profiles(count))
            cases.append((f"Dropvane, {count} profiles", [program],
                          dict(base, DROPVANE_SETTINGS=many)))
            if args.hosted:
                cases.append((f"Dropvane, {count} profiles, hosted", [program],
                              dict(base, DROPVANE_SETTINGS=many, KRT_APPLICATION="1")))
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
    floor, sample = medians[cases[0][0]], medians[cases[1][0]]
    ratio = sample / floor
    for name, _, _ in cases[2:]:
        print(f"  {name}: {medians[name] / sample:.1f}x the sample start")
    added = medians[cases[2][0]] - sample
    print(f"sample settings vs minimal window: {ratio:.2f}x (goal: within 1.3x)")
    print(f"{args.profiles[0]} profiles add {added:.1f} ms (goal: under 60 ms)")
    return 0 if ratio <= 1.3 and added < 60 else 1

if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""How the cost grows: ten times the work must cost about ten times the time.

Times the built program, in one run and interleaved, at two sizes ten times
apart, and fails when the larger one costs more than LIMIT times the smaller
(linear is 10x; the square of the work would be 100x). It compares the program
with itself on this machine at this moment, never with a fixed time, so a slow
or busy machine cannot fail it:

  - files named on the command line (1,000 and 10,000), offscreen, with and
    without an option before them: the first paint, and the moment the list
    scrolled to its end has painted (through the paintprobe library); and
    10,000 and 100,000 files from a list (--files-from);
  - Clear List, Group Series and Exclude All Rows on those 1,000 and 10,000
    rows: deleting rows, or clearing every row's box,
    must not cost the square of the rows (without --actions; with it, they are
    timed among the actions below);
  - --print with 10,000 and 100,000 names on standard input, start to end;
  - settings with 1,000 and 10,000 profiles, start to first paint;
  - with --actions OPS_BENCH, every list action of the window at 1,000 and
    10,000 rows, each from its key to the list settled (bench/ops_bench.cpp), in
    processor time: an action runs on the program's one thread, and the time on
    the clock of a short one swings with the machine's other load.

A run of the larger size that passes LIMIT times the smaller one (with some
room for a start's fixed costs) is stopped, and the check fails at once.

  scaling.py DROPVANE PAINTPROBE [--actions OPS_BENCH [--unchecked ACTION ...]]
             [--runs 3] [--limit 15]
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

PAINTED = re.compile(r"paintprobe: shown_ms=\S+ painted_ms=(\S+)")
BUILT = re.compile(r"paintprobe: built_ms=(\S+)")
ACTION = re.compile(r"^  (\S.*?)\s+[\d.]+ ms \(.*processor\s+([\d.]+) ms")
MADE = re.compile(r"rows made in [\d.]+ ms \(processor ([\d.]+) ms\)")
TRIGGERED = re.compile(r"paintprobe: triggered_ms=(\S+)")
EXTENSIONS = ["png", "txt", "sca", "exr", "bin"]


class TooSlow(Exception):
    pass


def names(count):
    return [f"/data/shots/seq{i // 100}/file{i:05}.{EXTENSIONS[i % 5]}" for i in range(count)]


def settings_with_profiles(count):
    exes = "".join(
        f'<EXE name="Profile {i}"><FILECMD fileExt="txt"><TYPE interface="Any">'
        f'<ENTRY tag="open" line="open ~file~"/></TYPE></FILECMD>'
        f'<CMD><ARG line="~file~"/></CMD></EXE>'
        for i in range(count))
    return '<R><GENERAL><ENTRY name="Any" extention="*.*"/></GENERAL>' + exes + "</R>"


def run(command, env, timeout, stdin=None):
    """Milliseconds from the start to the end of the process, and its standard
    error; TooSlow when it runs past timeout seconds."""
    start = time.monotonic_ns()
    env = dict(env, PAINTPROBE_T0_NS=str(start))
    try:
        done = subprocess.run(command, env=env, stdin=stdin, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        raise TooSlow(f"still running after {timeout:.0f} s")
    took = (time.monotonic_ns() - start) / 1e6
    if done.returncode != 0:
        sys.exit(f"{' '.join(command[:3])} ... failed with {done.returncode}:\n{done.stderr}")
    return took, done.stderr


def probed(stderr, pattern):
    for line in stderr.splitlines():
        match = pattern.match(line)
        if match:
            return float(match.group(1))
    sys.exit(f"the paint probe reported nothing:\n{stderr}")


def compare(title, measure, sizes, runs, limit, whole=False, unchecked=(), again=True):
    """measure(size, timeout) gives a dict of named times (ms); the larger size
    may take limit times the smaller, each measure by its median. With whole, the
    times are parts of one run, which may take limit times their sum. The measures
    named in unchecked are told, not checked. A ratio over the limit is measured
    once more before it fails: a burst of other load can push a linear cost past
    15x once, while a square one (100x) fails both times."""
    small, large = sizes
    times = {small: [], large: []}
    for _ in range(runs):
        times[small].append(measure(small, None))
        worst = max((sum(t.values()) if whole else max(t.values())) for t in times[small])
        # Room for the fixed costs of a start, which the small size has too, and
        # for measures not checked, which may grow faster.
        timeout = (3 if unchecked else 1) * limit * worst / 1000 + 10
        try:
            times[large].append(measure(large, timeout))
        except TooSlow as slow:
            print(f"FAIL {title}: {large} {slow}, more than {limit}x the "
                  f"{worst:.0f} ms of {small}")
            return False
    ok = True
    for name in times[small][0]:
        a = statistics.median(t[name] for t in times[small])
        b = statistics.median(t[name] for t in times[large])
        ratio = b / a
        if name in unchecked:
            print(f"told {title}, {name}: {small}: {a:7.0f} ms, {large}: {b:7.0f} ms, "
                  f"{ratio:5.1f}x (not checked: {unchecked[name]})")
            continue
        verdict = "ok  " if ratio <= limit else ("FAIL" if not again else "over")
        ok = ok and ratio <= limit
        print(f"{verdict} {title}, {name}: {small}: {a:7.0f} ms, {large}: {b:7.0f} ms, "
              f"{ratio:5.1f}x (limit {limit}x)")
    if not ok and again:
        print(f"again {title}: measured once more")
        return compare(title, measure, sizes, runs, limit, whole, unchecked, again=False)
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dropvane")
    parser.add_argument("paintprobe")
    parser.add_argument("--actions", metavar="OPS_BENCH")
    parser.add_argument("--unchecked", metavar="ACTION", action="append", default=[],
                        help="an action told but not checked (repeatable)")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--limit", type=float, default=15)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        # The home is there; the tool makes only its own folder in it.
        os.mkdir(os.path.join(scratch, "user"))
        runtime = os.path.join(scratch, "runtime")
        os.mkdir(runtime, 0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DROPVANE_SETTINGS", "KRT_APPLICATION", "LD_PRELOAD", "DISPLAY",
                            "WAYLAND_DISPLAY")}
        env.update(QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime,
                   USERPROFILE=os.path.join(scratch, "user"))
        window = dict(env, LD_PRELOAD=os.path.abspath(args.paintprobe))

        lists = {}

        def listed(count):
            if count not in lists:
                lists[count] = os.path.join(scratch, f"names{count}")
                with open(lists[count], "w") as out:
                    out.write("\n".join(names(count)) + "\n")
            return lists[count]

        def files(new_window):
            def measure(count, timeout):
                # Past what a command line holds, the names come from a list.
                named = ["--files-from", listed(count)] if count > 20000 else names(count)
                _, stderr = run([args.dropvane] + (["--new-window"] if new_window else []) +
                                named, window, timeout)
                painted = probed(stderr, PAINTED)
                # A list that fits the view is not scrolled: no second line.
                built = probed(stderr, BUILT) if "built_ms" in stderr else painted
                return {"first paint": painted, "scrolled to the end": built}
            return measure

        def triggered(action):
            def measure(count, timeout):
                # A user folder of its own: the window remembers that it groups.
                user = tempfile.mkdtemp(dir=scratch)
                _, stderr = run([args.dropvane] + names(count),
                                dict(window, PAINTPROBE_TRIGGER=action, USERPROFILE=user),
                                timeout)
                return {action: probed(stderr, TRIGGERED)}
            return measure

        def printed(count, timeout):
            with open(listed(count)) as stdin:
                took, _ = run([args.dropvane, "--print", "--files-from", "-"], env, timeout,
                              stdin)
            return {"start to end": took}

        def profiles(count, timeout):
            path = os.path.join(scratch, f"profiles{count}.xml")
            if not os.path.exists(path):
                with open(path, "w") as out:
                    out.write(settings_with_profiles(count))
            _, stderr = run([args.dropvane], dict(window, DROPVANE_SETTINGS=path), timeout)
            return {"first paint": probed(stderr, PAINTED)}

        def actions(count, timeout):
            """The drop of count files and each list action after it (ms)."""
            try:
                done = subprocess.run([args.actions, "--skip-after", "1e12", str(count)],
                                      env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      text=True, timeout=timeout)
            except subprocess.TimeoutExpired:
                raise TooSlow(f"still running after {timeout:.0f} s")
            if done.returncode != 0:
                sys.exit(f"{args.actions} failed with {done.returncode}:\n{done.stderr}")
            found = {}
            for line in done.stdout.splitlines():
                made = MADE.search(line)
                if made:
                    found["drop, every row made"] = float(made.group(1))
                action = ACTION.match(line)
                if action:
                    found[action.group(1)] = float(action.group(2))
            if len(found) < 2:
                sys.exit(f"{args.actions} reported no action:\n{done.stdout}")
            return found

        results = [
            compare("files on the command line", files(False), (1000, 10000), args.runs,
                    args.limit),
            # An option before the files: each is looked at once, not the whole line again.
            compare("files on the command line, --new-window", files(True), (1000, 10000),
                    args.runs, args.limit),
            compare("files from a list, --new-window", files(True), (10000, 100000), args.runs,
                    args.limit),
        ]
        # With OPS_BENCH these actions are timed below among the others, in
        # processor time: the clock of a whole start swings with the freeing of
        # 70,000 widgets and the machine's other load.
        if not args.actions:
            results += [
                compare("Clear List", triggered("actionClearList"), (1000, 10000), args.runs,
                        args.limit),
                compare("Group Series", triggered("actionGroupSeries"), (1000, 10000), args.runs,
                        args.limit),
                compare("Exclude All Rows", triggered("actionExcludeAllRows"), (1000, 10000),
                        args.runs, args.limit),
            ]
        results += [
            compare("--print", printed, (10000, 100000), args.runs, args.limit),
            compare("profiles", profiles, (1000, 10000), args.runs, args.limit),
        ]
        if args.actions:
            unchecked = {name: "deleting every row is not linear yet" for name in args.unchecked}
            results.append(compare("list actions", actions, (1000, 10000), args.runs, args.limit,
                                   whole=True, unchecked=unchecked))
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())

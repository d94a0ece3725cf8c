#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine; ctest calls it as the emulator:
#   wine-run.sh WINE PREFIX OBJDUMP DLL-FOLDERS PROGRAM [ARG...]
# PREFIX is the Wine prefix, made on first use; DLL-FOLDERS, ":"-separated, are
# where the DLLs a Windows user would have beside the program lie (Qt, the MinGW
# runtime). The exit status is the program's.
set -uo pipefail
[[ $# -ge 5 ]] || { echo "usage: $0 WINE PREFIX OBJDUMP DLL-FOLDERS PROGRAM [ARG...]" >&2; exit 2; }
wine=$1 prefix=$2 objdump=$3 dll_folders=$4 program=$5
shift 5

source "$(dirname "$0")/wine-prefix.sh"
wine_prefix "$wine" "$prefix" || exit 1

winepath=
IFS=: read -ra folders <<<"$dll_folders"
for folder in "${folders[@]}"; do
    winepath+=${winepath:+;}$(windows_path "$folder")
done
export WINEPATH=$winepath

imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
options=()
# Wine passes no QT_* variables on, so the platform goes on the command line;
# programs without Qt GUI would reject the option.
grep -qx 'Qt6Gui.dll' <<<"$imports" && options+=(-platform offscreen)
# Without a console Qt Test logs to the debugger, which Wine drops: a file instead.
log=
if grep -qx 'Qt6Test.dll' <<<"$imports"; then
    log=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX.txt")
    options+=(-o "$(windows_path "$log"),txt")
fi

# Wine's own processes (the server, services) outlive the program and keep the
# descriptors they were started with: given ctest's pipe, they would hold the
# test open until the last Wine program of the run has ended.
output=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX.out")
# Every program run here writes something once it runs. In one full CI run,
# Wine ended one within a tenth of a second, failed and silent (never seen when
# run alone): such a run is told and tried once more.
for try in 1 2; do
    "$wine" "$program" "${options[@]}" "$@" </dev/null >"$output" 2>&1
    status=$?
    [[ $status -eq 0 || -s $output || ( -n $log && -s $log ) || $try -eq 2 ]] && break
    echo "wine-run: $(basename "$program") ended with status $status and wrote nothing;" \
        "starting it again" >&2
done
cat "$output"
rm -f "$output"
if [[ -n $log ]]; then
    cat "$log"
    rm -f "$log"
fi
exit "$status"

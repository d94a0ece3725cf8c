#!/usr/bin/env bash
# Runs without a window: --print, --files-from, --dry-run, --run, --check and
# every error exit code, with no X server and neither DISPLAY nor
# WAYLAND_DISPLAY set (and the xcb platform asked for), so a window would fail.
# Usage: headless.sh DROPVANE SETTINGS
source "$(dirname "$0")/lib.sh"
# Absolute, since the cases change folders.
DVN_BIN=$(realpath -- "$1") SETTINGS=$(realpath -- "$2")
[[ -x $DVN_BIN ]] || fail "program not found or not executable: $DVN_BIN"
[[ -f $SETTINGS ]] || fail "settings file not found: $SETTINGS"
e2e_setup_no_display
[[ -z ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]] || fail "a display is still set"
# Relative file names given to the program are resolved here.
cd "$E2E_TMP" || exit 1

# An empty file of the test's own: /dev/null is not always what its name says
# (a machine where it had become a regular file fed other programs' output).
empty=$E2E_TMP/empty
: >"$empty"

# dvn ARG...: runs the program to its end with the sample settings, standard
# input from $DVN_IN (default: the empty file); RC is its exit code, APP_OUT and
# APP_ERR hold what it wrote (and fail shows them).
dvn()
{
    APP_OUT=$E2E_TMP/out APP_ERR=$E2E_TMP/err
    DROPVANE_SETTINGS=$SETTINGS timeout 60 "$DVN_BIN" "$@" \
        <"${DVN_IN:-$empty}" >"$APP_OUT" 2>"$APP_ERR"
    RC=$?
}

# expect CODE ARG...: runs the program and checks its exit code; any failure
# says why on standard error, after the program's name.
expect()
{
    local want=$1
    shift
    dvn "$@"
    [[ $RC == "$want" ]] || fail "dropvane $*: exit code $RC, expected $want"
    if [[ $want != 0 && $want != 1 ]]; then
        [[ $(head -c 10 "$APP_ERR") == "dropvane: " ]] || fail "dropvane $*: no message"
    fi
}

# A recording stand-in, in a folder whose name holds a blank: it writes down its
# arguments (NUL-separated) and a copy of every argument that names a file.
stand_in_dir="$E2E_TMP/stand in"
mkdir -p "$stand_in_dir"
recorder="$stand_in_dir/recorder"
e2e_make_recorder "$recorder"

files=$E2E_TMP/files
mkdir -p "$files"
printf 'a\n' >"$files/a.txt"
printf 'b\n' >"$files/b c.sca"
printf 'c\n' >"$files/shot ~num~ Müller.exr"
# The lines of the sample's first profile for the three files.
three_lines=$(printf '%s\n' \
    "open txt \"$files/a.txt\"" "display 0 \"$files/a.txt\"" \
    "open scn \"$files/b c.sca\"" "display 1 \"$files/b c.sca\"" "functions 1 \"$files\"" \
    "open img \"$files/shot ~num~ Müller.exr\"" "display 2 \"$files/shot ~num~ Müller.exr\"")

e2e_case "--print on three files"
cd "$files" || exit 1
expect 0 --print a.txt "b c.sca" "shot ~num~ Müller.exr"
cd "$E2E_TMP" || exit 1
[[ $(cat "$APP_OUT") == "$three_lines" ]] || fail "standard output: $(cat "$APP_OUT")"
[[ ! -s $APP_ERR ]] || fail "standard error: $(cat "$APP_ERR")"
[[ ! -e $HOME/.dvn ]] || fail "the per-user folder was created"
e2e_log "ok: --print"

e2e_case "--files-from - with 100,000 names"
DVN_IN=$E2E_TMP/names
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "/data/seq%d/f%05d.txt\n", i / 100, i }' >"$DVN_IN"
expect 0 --print --categories "" --files-from -
unset DVN_IN
[[ $(wc -l <"$APP_OUT") == 100000 ]] || fail "$(wc -l <"$APP_OUT") lines, not 100000"
[[ $(head -n 1 "$APP_OUT") == 'open txt "/data/seq0/f00000.txt"' &&
    $(tail -n 1 "$APP_OUT") == 'open txt "/data/seq999/f99999.txt"' ]] ||
    fail "first and last lines: $(head -n 1 "$APP_OUT") ... $(tail -n 1 "$APP_OUT")"
e2e_log "ok: --files-from -"

e2e_case "--files-from FILE --null"
printf '%s\0' "$files/a.txt" "" "$files/b c.sca" >"$E2E_TMP/list"
expect 0 --print --categories "" --files-from "$E2E_TMP/list" --null
[[ $(cat "$APP_OUT") == "$(printf '%s\n' "open txt \"$files/a.txt\"" "open scn \"$files/b c.sca\"")" ]] ||
    fail "standard output: $(cat "$APP_OUT")"
e2e_log "ok: --null"

e2e_case "--files-from FILE with CR LF line ends, as Windows writes them"
printf '%s\r\n' "$files/a.txt" "$files/b c.sca" >"$E2E_TMP/list"
expect 0 --print --categories "" --files-from "$E2E_TMP/list"
[[ $(cat "$APP_OUT") == "$(printf '%s\n' "open txt \"$files/a.txt\"" "open scn \"$files/b c.sca\"")" ]] ||
    fail "standard output: $(cat "$APP_OUT")"
e2e_log "ok: CR LF"

e2e_case "--dry-run, then --run starts the stand-in on a session file"
export RECORD_DIR=$E2E_TMP/record-session
mkdir -p "$RECORD_DIR"
e2e_remember "$(e2e_first_label)" "$recorder"
mkdir -p "$HOME/.dvn"
printf 'old\n' >"$HOME/.dvn/tmpSesFile0000.txt"
# Left by a run long ago: a file younger than ten minutes may still be read.
touch -d '-11 minutes' "$HOME/.dvn/tmpSesFile0000.txt"
cp "$HOME/.dvn/Recent.xml" "$E2E_TMP/recent.before"
session=$HOME/.dvn/tmpSesFile0000.txt
cd "$files" || exit 1
expect 0 --dry-run --profile 1 a.txt "b c.sca" "shot ~num~ Müller.exr"
expected=$(printf '%s\n' "way: session file" "program: $recorder" \
    "arguments: $session" "session file: $session" "lines: 7" "$three_lines")
[[ $(cat "$APP_OUT") == "$expected" ]] || fail "dry run: $(cat "$APP_OUT")"
[[ $(cat "$session") == old ]] || fail "the dry run touched the old session file"
expect 0 --run --profile "Keldra Session" a.txt "b c.sca" "shot ~num~ Müller.exr"
cd "$E2E_TMP" || exit 1
[[ ! -s $APP_OUT && ! -s $APP_ERR ]] || fail "the run wrote something"
e2e_wait_for_file "$RECORD_DIR/args"
[[ $(e2e_arguments "$RECORD_DIR/args") == "$session" ]] ||
    fail "arguments: $(e2e_arguments "$RECORD_DIR/args")"
cmp -s "$RECORD_DIR/copy0" <(printf '%s\n' "$three_lines") ||
    fail "session file: $(cat "$RECORD_DIR/copy0")"
cmp -s "$HOME/.dvn/Recent.xml" "$E2E_TMP/recent.before" || fail "Recent.xml changed"
e2e_log "ok: --run, session file"

e2e_case "--run: an NA profile gets the lines as arguments"
export RECORD_DIR=$E2E_TMP/record-direct
mkdir -p "$RECORD_DIR"
expect 0 --run --profile 2 --exe "$recorder" --categories "" "$files/a.txt"
e2e_wait_for_file "$RECORD_DIR/args"
[[ $(e2e_arguments "$RECORD_DIR/args") == $'--\n'"$files/a.txt" ]] ||
    fail "arguments: $(e2e_arguments "$RECORD_DIR/args")"
[[ ! -e $HOME/.dvn ]] || fail "the per-user folder was created"
e2e_log "ok: --run, arguments"

e2e_case "--check"
expect 0 --check "$SETTINGS"
[[ $(cat "$APP_OUT") == "$SETTINGS: no problems" && ! -s $APP_ERR ]] ||
    fail "the sample has problems: $(cat "$APP_OUT" "$APP_ERR")"
expect 0 --check
printf '<DROPVANE>\n  <GENERAL>\n</DROPVANE>\n' >broken.xml
expect 1 --check broken.xml
[[ $(cat "$APP_OUT") == "broken.xml:3: the file is not well-formed XML"* ]] ||
    fail "standard output: $(cat "$APP_OUT")"
e2e_log "ok: --check"

e2e_case "error exit codes"
expect 2 --print --bogus a.txt
grep -q "^Try 'dropvane --help'" "$APP_ERR" || fail "no hint to --help: $(cat "$APP_ERR")"
expect 2 --dry-run a.txt
# A mistyped first option opens no window (there is no display here either).
expect 2 --prnt a.txt
grep -q "unknown option '--prnt' (a file of that name can be given as ./--prnt or after --)" \
    "$APP_ERR" || fail "no hint for a file named like an option: $(cat "$APP_ERR")"
expect 0 -h
grep -q "^Usage: dropvane" "$APP_OUT" || fail "-h: $(cat "$APP_OUT")"
expect 2 --print --files-from "$E2E_TMP/no such list"
expect 2 --check "$E2E_TMP/no such settings.xml"
expect 3 --print --profile "No Such Profile" a.txt
expect 4 --dry-run --profile 1 "$files/a.txt"
DVN_IN=$empty expect 4 --run --profile 1 --exe "$recorder" --files-from - # an empty list
expect 5 --run --profile 1 --exe "$E2E_TMP/no such tool" "$files/a.txt"
APP_OUT=$E2E_TMP/out APP_ERR=$E2E_TMP/err
DROPVANE_SETTINGS=$SETTINGS "$DVN_BIN" --print "$files/a.txt" >/dev/full 2>"$APP_ERR" <"$empty"
RC=$?
[[ $RC == 6 ]] || fail "standard output on a full disk: exit code $RC, expected 6"
grep -q "No space left on device" "$APP_ERR" || fail "standard error: $(cat "$APP_ERR")"
e2e_log "ok: error exit codes"

e2e_case "a pipe or a device where a file is read: refused, never waited on"
mkdir -p "$HOME/.dvn"
mkfifo "$HOME/.dvn/Recent.xml" "$E2E_TMP/list.fifo"
expect 4 --run --profile 1 "$files/a.txt"
grep -q "It is not a regular file" "$APP_ERR" || fail "standard error: $(cat "$APP_ERR")"
expect 2 --print --files-from "$E2E_TMP/list.fifo"
expect 2 --check "$E2E_TMP/list.fifo"
DVN_IN=/dev/zero expect 2 --print --files-from -
grep -q "It is larger than 256 MB" "$APP_ERR" || fail "standard error: $(cat "$APP_ERR")"
e2e_log "ok: pipes and devices"

e2e_case "the per-user folder: a FIFO at a lock, a killed run's temporary, a missing home"
mkdir -p "$HOME/.dvn"
printf 'old\n' >"$HOME/.dvn/tmpSesFile0000.txt"
printf 'part\n' >"$HOME/.dvn/tmpSesFile-killed.part"
touch -d '-20 minutes' "$HOME/.dvn/tmpSesFile0000.txt" "$HOME/.dvn/tmpSesFile-killed.part"
mkfifo "$HOME/.dvn/tmpSesFile.lock"
expect 0 --run --profile 1 --exe "$recorder" "$files/a.txt"
grep -q "tmpSesFile.lock is a FIFO" "$APP_ERR" || fail "standard error: $(cat "$APP_ERR")"
[[ -p $HOME/.dvn/tmpSesFile.lock ]] || fail "the FIFO at the lock was replaced"
rm "$HOME/.dvn/tmpSesFile.lock"
expect 0 --run --profile 1 --exe "$recorder" "$files/a.txt"
[[ ! -e $HOME/.dvn/tmpSesFile-killed.part ]] || fail "an old temporary was not cleared"
USERPROFILE=$E2E_TMP/absent/home expect 4 --run --profile 1 --exe "$recorder" "$files/a.txt"
grep -q "absent/home does not exist" "$APP_ERR" || fail "standard error: $(cat "$APP_ERR")"
[[ ! -e $E2E_TMP/absent ]] || fail "a missing home was made"
expect 2 --print --folder "$E2E_TMP/resluts"
grep -q "no such folder" "$APP_ERR" || fail "standard error: $(cat "$APP_ERR")"
[[ ! -s $APP_OUT ]] || fail "lines printed for a missing folder"
printf 'echo started\n' >"$E2E_TMP/no-hash-bang"
chmod +x "$E2E_TMP/no-hash-bang"
expect 5 --run --profile 1 --exe "$E2E_TMP/no-hash-bang" "$files/a.txt"
grep -q "a script needs a #! line" "$APP_ERR" || fail "standard error: $(cat "$APP_ERR")"
e2e_log "ok: the per-user folder"

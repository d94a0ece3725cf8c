#!/usr/bin/env bash
# OK hands the files over: through a session file, as arguments ("NA"), or on
# standard output in hosted mode. A recording stand-in, installed in a folder
# whose name holds a blank, writes down what it was started with.
# Usage: launch.sh DROPVANE WM_DELETE SETTINGS DRAG_SOURCE
source "$(dirname "$0")/lib.sh"
DRAG_SOURCE=${4:-}
e2e_init "$@"
[[ -x $DRAG_SOURCE ]] || fail "drag source not found or not executable: $DRAG_SOURCE"
# Relative file names given to the program are resolved here.
cd "$E2E_TMP" || exit 1

stand_in_dir="$E2E_TMP/stand in"
mkdir -p "$stand_in_dir"
recorder="$stand_in_dir/recorder"
e2e_make_recorder "$recorder"

# settings NAME FILE-EXTENSION: a settings file whose first profile is NAME.
settings()
{
    local file=$E2E_TMP/settings-$RANDOM.xml
    cat >"$file" <<XML
<DROPVANE>
    <GENERAL><ENTRY name="Text" extention="*.txt"/><ENTRY name="Any" extention="*.*"/></GENERAL>
    <EXE name="$1">
        <INTERFACES><ENTRY name="Text" interface="txt"/></INTERFACES>
        <FILECMD fileExt="$2">
            <TYPE interface="Text;Any">
                <ENTRY tag="a_open" line="open ~int~ &quot;~file~&quot;"/>
                <ENTRY tag="b_num" line="num ~num~ ~dir~"/>
            </TYPE>
        </FILECMD>
        <CMD><ARG line="-s"/><ARG line="~file~"/></CMD>
    </EXE>
</DROPVANE>
XML
    printf '%s' "$file"
}

# Files with a blank, a placeholder and a non-ASCII letter in their names.
files=$E2E_TMP/files
mkdir -p "$files/folder"
printf 'a\n' >"$files/plain.txt"
printf 'b\n' >"$files/shot ~num~ Müller.exr"


# window_at WINDOW X Y: whether the window's top left corner is at X, Y.
window_at()
{
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || return 1
    [[ $X == "$2" && $Y == "$3" ]]
}

# centre_of WINDOW: prints "X Y", the middle of the window on the screen.
centre_of()
{
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")" || fail "no geometry for window $1"
    printf '%s %s' $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}


session_dir() { printf '%s/.dvn' "$HOME"; }

e2e_case "session file"
export RECORD_DIR=$E2E_TMP/record-session
mkdir -p "$RECORD_DIR"
SETTINGS=$(settings "Keldra Session" txt)
e2e_remember "01.Keldra Session" "$recorder"
app_start -- "$files/plain.txt" "$files/shot ~num~ Müller.exr"
app_wait_window
app_keys space
app_expect_exit 0
e2e_wait_for_file "$RECORD_DIR/args"
session="$(session_dir)/tmpSesFile0000.txt"
[[ $(e2e_arguments "$RECORD_DIR/args") == $'-s\n'"$session" ]] ||
    fail "arguments: $(e2e_arguments "$RECORD_DIR/args")"
expected=$(printf 'open txt "%s"\nnum 0 %s\nopen  "%s"\nnum 1 %s\n' \
    "$files/plain.txt" "$files" "$files/shot ~num~ Müller.exr" "$files")
cmp -s "$RECORD_DIR/copy1" <(printf '%s\n' "$expected") ||
    fail "session file: $(cat "$RECORD_DIR/copy1")"
cmp -s "$session" "$RECORD_DIR/copy1" || fail "the session file changed after the hand-off"
e2e_log "ok: session file"

e2e_case "NA: lines as arguments"
export RECORD_DIR=$E2E_TMP/record-direct
mkdir -p "$RECORD_DIR"
SETTINGS=$(settings "Direct" NA)
e2e_remember "01.Direct" "$recorder"
app_start -- "$files/shot ~num~ Müller.exr"
app_wait_window
app_keys space
app_expect_exit 0
e2e_wait_for_file "$RECORD_DIR/args"
want=$(printf -- '-s\n~file~\nopen  "%s"\nnum 0 %s' "$files/shot ~num~ Müller.exr" "$files")
[[ $(e2e_arguments "$RECORD_DIR/args") == "$want" ]] ||
    fail "arguments: $(e2e_arguments "$RECORD_DIR/args")"
[[ -z $(ls -A "$(session_dir)" | grep tmpSesFile) ]] || fail "a session file was written"
e2e_log "ok: NA"

e2e_case "hosted mode prints the lines"
SETTINGS=$(settings "Keldra Session" txt)
mkdir -p "$(session_dir)"
printf 'old\n' >"$(session_dir)/tmpSesFile0000.txt"
# Left by a run long ago: a file younger than ten minutes may still be read.
touch -d '-11 minutes' "$(session_dir)/tmpSesFile0000.txt"
app_start KRT_APPLICATION= -- "$files/plain.txt" "$files/folder" "relative name.txt"
app_wait_window
app_keys space
app_expect_exit 0
expected=$(printf 'open txt "%s"\nnum 0 %s\nopen  "%s"\nnum 1 %s\nopen txt "%s"\nnum 2 %s' \
    "$files/plain.txt" "$files" "$files/folder" "$files" \
    "$E2E_TMP/relative name.txt" "$E2E_TMP")
# (Started from $E2E_TMP: a relative name is resolved there.)
[[ $(cat "$APP_OUT") == "$expected" ]] || fail "standard output: $(cat "$APP_OUT")"
[[ ! -e "$(session_dir)/tmpSesFile0000.txt" ]] || fail "the old session file is still there"
e2e_log "ok: hosted mode"

e2e_case "hosted mode with standard output on a full device"
SETTINGS=$(settings "Keldra Session" txt)
E2E_STDOUT=/dev/full app_start KRT_APPLICATION=1 -- "$files/plain.txt"
app_wait_window
app_keys space
app_close_box "Can't Write Standard Output"
app_expect_exit 6
e2e_log "ok: standard output full"

e2e_case "hosted mode without its profile first"
SETTINGS=$(settings "Viewer" txt)
app_start KRT_APPLICATION=1 -- "$files/plain.txt"
app_wait_window
app_keys space
app_close_box "Problem Finding Keldra Settings"
app_expect_exit 0
[[ ! -s $APP_OUT ]] || fail "printed: $(cat "$APP_OUT")"
grep -qF "dropvane: hosted mode uses the first profile of $SETTINGS, \"Viewer\"" "$APP_ERR" ||
    fail "standard error: $(cat "$APP_ERR")"
e2e_log "ok: hosted mode without its profile"

e2e_case "a program that cannot start"
SETTINGS=$(settings "Keldra Session" txt)
e2e_remember "01.Keldra Session" "$E2E_TMP/no such tool"
app_start -- "$files/plain.txt"
app_wait_window
app_keys space
app_close_box "Can't Start Executable"
_running "$APP_PID" || fail "the program ended after the failed start"
# The focus is back on OK; Cancel comes next.
app_keys Tab space
app_expect_exit 10
e2e_log "ok: failed start"

e2e_case "a real drag, then OK in hosted mode"
SETTINGS=$(settings "Keldra Session" txt)
app_start KRT_APPLICATION=1
app_wait_window
xdotool windowmove "$APP_WIN" 600 100 || fail "could not move the window"
e2e_wait_for "the window to move" window_at "$APP_WIN" 600 100
"$DRAG_SOURCE" "$files/plain.txt" "$files/folder" "$files/shot ~num~ Müller.exr" \
    >"$E2E_TMP/drag.out" 2>&1 </dev/null &
drag_pid=$!
source_window() { source_win=$(xdotool search --onlyvisible --pid "$drag_pid" --name "drag source" 2>/dev/null); }
e2e_wait_for "the drag source to show" source_window
xdotool windowmove "$source_win" 50 100
e2e_wait_for "the drag source to move" window_at "$source_win" 50 100
# From the middle of the source to the middle of the window. The pauses belong
# to the gesture: the drag starts only after the button has been held for a
# while and the pointer has moved, as a hand does it.
read -r from_x from_y <<<"$(centre_of "$source_win")"
read -r to_x to_y <<<"$(centre_of "$APP_WIN")"
xdotool mousemove "$from_x" "$from_y" sleep 0.2 mousedown 1 sleep 0.3 \
    mousemove $(((3 * from_x + to_x) / 4)) "$from_y" sleep 0.1 \
    mousemove $(((from_x + to_x) / 2)) $(((from_y + to_y) / 2)) sleep 0.1 \
    mousemove $((to_x - 20)) "$to_y" sleep 0.1 \
    mousemove "$to_x" "$to_y" sleep 0.3 mouseup 1
# The source says how the target took the files once the drop is sent; keys typed
# after that reach the program behind the drop.
e2e_wait_for "the drag to end" test -s "$E2E_TMP/drag.out"
[[ $(cat "$E2E_TMP/drag.out") == copy ]] ||
    fail "the files were taken as '$(cat "$E2E_TMP/drag.out")', not copied (a source told they moved may delete them)"
app_keys space
app_expect_exit 0
_stop_pid "$drag_pid"
expected=$(printf 'open txt "%s"\nnum 0 %s\nopen  "%s"\nnum 1 %s' \
    "$files/plain.txt" "$files" "$files/shot ~num~ Müller.exr" "$files")
[[ $(cat "$APP_OUT") == "$expected" ]] || fail "standard output: $(cat "$APP_OUT")"
e2e_log "ok: real drag"

#!/usr/bin/env bash
# A user without a drag: files picked in the file dialog with Ctrl+O, handed
# over with Enter; remembered programs that stay with their profile when a new
# profile is put before it; Return and Escape in an open type box, which act on
# the list alone. A recording stand-in says what ran and on what.
# Usage: hands.sh DROPVANE WM_DELETE SETTINGS
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
cd "$E2E_TMP" || exit 1

# settings NAME...: a settings file with one profile per name, each writing a
# session file with one line per file; prints its path.
settings()
{
    local file=$E2E_TMP/settings-$RANDOM.xml name
    {
        printf '<R><GENERAL><ENTRY name="Text" extention="*.txt"/></GENERAL>\n'
        for name; do
            printf '<EXE name="%s"><FILECMD fileExt="txt"><TYPE interface="Text">' "$name"
            printf '<ENTRY tag="a" line="%s ~file~"/></TYPE></FILECMD>' "$name"
            printf '<CMD><ARG line="~file~"/></CMD></EXE>\n'
        done
        printf '</R>\n'
    } >"$file"
    printf '%s' "$file"
}

files="$E2E_TMP/picked files"
mkdir -p "$files"
printf 'a\n' >"$files/a.txt"
printf 'b\n' >"$files/b.txt"

e2e_case "Ctrl+O, two files picked in the dialog, Enter"
export RECORD_DIR=$E2E_TMP/record-dialog
mkdir -p "$RECORD_DIR"
e2e_make_recorder "$E2E_TMP/tools/recorder"
SETTINGS=$(settings "Collect")
e2e_remember "01.Collect" "$E2E_TMP/tools/recorder"
# As from the application menu: no file arguments, the drop page shows.
app_start
app_wait_window
app_keys ctrl+o
e2e_wait_for "the file dialog" app_window_titled "Select Files to Add.." >/dev/null
dialog=$(app_window_titled "Select Files to Add..")
# The name field has the focus: the folder first, then both names at once.
xdotool windowfocus --sync "$dialog" type --delay 5 "$files/"
xdotool key --window "$dialog" Return
xdotool windowfocus --sync "$dialog" type --delay 5 '"a.txt" "b.txt"'
xdotool key --window "$dialog" Return
e2e_wait_for "the file dialog to close" _no_window_titled "Select Files to Add.."
app_keys_until_it_ends Return
app_expect_exit 0
e2e_wait_for_file "$RECORD_DIR/args"
session="$HOME/.dvn/tmpSesFile0000.txt"
[[ $(e2e_arguments "$RECORD_DIR/args") == "$session" ]] ||
    fail "arguments: $(e2e_arguments "$RECORD_DIR/args")"
[[ $(cat "$RECORD_DIR/copy0") == "Collect $files/a.txt"$'\n'"Collect $files/b.txt" ]] ||
    fail "session file: $(cat "$RECORD_DIR/copy0")"
e2e_log "ok: Ctrl+O and Enter"

e2e_case "a profile put before the others keeps none of their programs"
export RECORD_DIR=$E2E_TMP/record-profiles
mkdir -p "$RECORD_DIR"
e2e_make_recorder "$E2E_TMP/tools/collect recorder"
# Remembered while "Collect" was the first profile.
e2e_remember "01.Collect" "$E2E_TMP/tools/collect recorder"
SETTINGS=$(settings "Viewer" "Collect")
app_start -- "$files/a.txt"
app_wait_window
# The new first profile has no program of its own: OK stays disabled, so the
# focus starts on Cancel. Tab leads through the row of a.txt to the selector,
# where Down picks "02.Collect", which shows its own program.
app_keys Tab Tab Tab Tab Tab Tab Tab Tab Down Return
app_expect_exit 0
e2e_wait_for_file "$RECORD_DIR/args"
[[ $(cat "$RECORD_DIR/copy0") == "Collect $files/a.txt" ]] ||
    fail "session file: $(cat "$RECORD_DIR/copy0")"
e2e_log "ok: a profile put first"

e2e_case "Return and Escape in an open type box act on the list alone"
export RECORD_DIR=$E2E_TMP/record-list
mkdir -p "$RECORD_DIR"
e2e_make_recorder "$E2E_TMP/tools/list recorder"
# The fixture's first profile: "Text" files open as txt, "Any" ones as raw.
SETTINGS=$3
e2e_remember "01.First Tool" "$E2E_TMP/tools/list recorder"
app_start -- "$files/a.txt"
app_wait_window
# OK has the focus; Tab goes on to Cancel, then through the row (include box,
# name) to its type box. Space opens its list, Down highlights "Any", Return
# picks it; Space and Escape open and close the list again.
app_keys Tab Tab Tab Tab space Down Return
sleep 0.5
_running "$APP_PID" || fail "Return in the open list ended the program"
app_keys space Escape
sleep 0.5
_running "$APP_PID" || fail "Escape in the open list ended the program"
# With the list closed, Return presses OK: the row goes with the type picked.
app_keys_until_it_ends Return
app_expect_exit 0
e2e_wait_for_file "$RECORD_DIR/args"
[[ $(cat "$RECORD_DIR/copy0") == "open raw \"$files/a.txt\"" ]] ||
    fail "session file: $(cat "$RECORD_DIR/copy0")"
e2e_log "ok: Return and Escape in an open list"

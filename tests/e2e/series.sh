#!/usr/bin/env bash
# A folder of 100 time steps comes in with Ctrl+Shift+O, is grouped with Ctrl+G
# and handed over with a ~pattern~ template: the stand-in gets one line.
# Usage: series.sh DROPVANE WM_DELETE SETTINGS
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
cd "$E2E_TMP" || exit 1

e2e_series_viewer

steps=$E2E_TMP/run
mkdir -p "$steps"
for ((i = 1; i <= 100; i++)); do
    printf -v name 'res_%04d.vtu' "$i"
    : >"$steps/$name"
done
: >"$steps/notes.md"
# The results of a run that has ended: no step is still being written.
touch -d '-1 hour' "$steps"/*

e2e_case "a folder of time steps, grouped, one line"
e2e_remember "01.Viewer" "$recorder"
app_start
app_wait_window
app_keys ctrl+shift+o
e2e_wait_for "the folder dialog (windows: $(_window_names))" \
    app_window_titled "Select Folder to Add.." >/dev/null
dialog=$(app_window_titled "Select Folder to Add..")
# The dialog's name field has the focus: the folder's whole path (a "/" last, so
# that no completion pops up to take the Return), then Return.
xdotool windowfocus --sync "$dialog" type --delay 5 "$steps/" ||
    fail "could not type into the folder dialog"
xdotool windowfocus --sync "$dialog" key Return || fail "could not press Return in the dialog"
e2e_wait_for "the folder dialog to close" _no_window_titled "Select Folder to Add.."
app_keys ctrl+g
app_keys_until_it_ends Return
app_expect_exit 0
e2e_wait_for_file "$RECORD_DIR/args"
want="load $steps/res_####.vtu 0001 0100 100"
[[ $(cat "$RECORD_DIR/copy0") == "$want" ]] || fail "session file: $(cat "$RECORD_DIR/copy0")"
e2e_log "ok: one line for the series"

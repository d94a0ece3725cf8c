#!/usr/bin/env bash
# A batch saved from the window with Ctrl+S, then opened with --batch after new
# steps arrived and handed over with Enter: the stand-in gets the steps there
# are now, but the one still being written.
# Usage: batches_window.sh DROPVANE WM_DELETE SETTINGS
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
cd "$E2E_TMP" || exit 1

e2e_series_viewer

steps=$E2E_TMP/run
mkdir -p "$steps"
for i in 1 2 3; do : >"$steps/res_000$i.vtu"; done
touch -d '-1 hour' "$steps"/*

e2e_case "Ctrl+S saves the batch"
e2e_remember "01.Viewer" "$recorder"
app_start -- "$steps/res_0001.vtu" "$steps/res_0002.vtu" "$steps/res_0003.vtu"
app_wait_window
app_keys ctrl+g
app_keys ctrl+s
e2e_wait_for "the save dialog (windows: $(_window_names))" \
    app_window_titled "Save Batch As.." >/dev/null
dialog=$(app_window_titled "Save Batch As..")
# The name field has the focus and holds the suggested name: replaced whole.
xdotool windowfocus --sync "$dialog" key ctrl+a type --delay 5 "$E2E_TMP/kept" ||
    fail "could not type into the save dialog"
xdotool windowfocus --sync "$dialog" key Return || fail "could not press Return in the dialog"
e2e_wait_for "the save dialog to close" _no_window_titled "Save Batch As.."
e2e_wait_for_file "$E2E_TMP/kept.dvnbatch"
grep -q "pattern=\"res_####.vtu\" steps=\"0001-0003\"" "$E2E_TMP/kept.dvnbatch" ||
    fail "batch file: $(cat "$E2E_TMP/kept.dvnbatch")"
grep -q "profile=\"Viewer\" exe=\"$recorder\"" "$E2E_TMP/kept.dvnbatch" ||
    fail "batch file: $(cat "$E2E_TMP/kept.dvnbatch")"
app_keys_until_it_ends Escape
app_expect_exit 10
e2e_log "ok: saved"

e2e_case "--batch opens it with the steps that came since"
: >"$steps/res_0004.vtu"
touch -d '-1 minute' "$steps/res_0004.vtu"
: >"$steps/res_0005.vtu"
e2e_remember "01.Viewer" "$recorder"
app_start -- --batch kept.dvnbatch
app_wait_window
app_keys_until_it_ends Return
app_expect_exit 0
e2e_wait_for_file "$RECORD_DIR/args"
want="load $steps/res_####.vtu 0001 0004 4"
[[ $(cat "$RECORD_DIR/copy0") == "$want" ]] || fail "session file: $(cat "$RECORD_DIR/copy0")"
e2e_log "ok: handed over again with the new step"

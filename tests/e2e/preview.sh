#!/usr/bin/env bash
# Ctrl+P shows what OK would do in a dialog of its own; Escape closes it, the
# window stays, and the per-user folder is as it was: no session file written,
# no old one cleared, Recent.xml untouched.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
label=$(e2e_first_label) || exit 1
title="Preview: $label"

# Every entry of the per-user folder with its size, time and checksum, but the
# window's remembered place and choices, which it writes as it comes to rest
# (with its lock and its copy beside it, and so the folder's own time).
folder_state()
{
    (cd "$HOME/.dvn" &&
        find . -mindepth 1 ! -name 'Dropvane.ini*' ! -name '.Dropvane.ini*' -printf '%p %s %T@\n' |
        sort &&
        find . -type f ! -name 'Dropvane.ini*' ! -name '.Dropvane.ini*' -exec md5sum {} + | sort)
}
preview_shown() { app_window_titled "$title" >/dev/null; }
preview_gone() { ! preview_shown; }

e2e_case "Ctrl+P, then Escape"
files=$E2E_TMP/files
mkdir -p "$files"
printf 'a\n' >"$files/plain.txt"
printf 'b\n' >"$files/other file.txt"
e2e_remember "$label" /bin/true
# Left by a run long ago: OK would clear it first, the preview must not.
printf 'old\n' >"$HOME/.dvn/tmpSesFile0000.txt"
touch -d '-11 minutes' "$HOME/.dvn/tmpSesFile0000.txt"

app_start -- "$files/plain.txt" "$files/other file.txt"
app_wait_window
before=$(folder_state)
[[ $before == *tmpSesFile0000.txt* && $before == *Recent.xml* ]] || fail "the per-user folder as read: $before"
app_keys ctrl+p
e2e_wait_for "the window '$title' (windows: $(_window_names))" preview_shown
xdotool windowfocus --sync "$(app_window_titled "$title")" key Escape ||
    fail "could not press Escape in '$title'"
e2e_wait_for "'$title' to close" preview_gone
_running "$APP_PID" || fail "the program ended with the preview"
xdotool search --onlyvisible --pid "$APP_PID" --name . | grep -qx "$APP_WIN" ||
    fail "the window is no longer shown"
after=$(folder_state)
[[ $after == "$before" ]] || fail "the per-user folder changed:"$'\n'"$before"$'\n---\n'"$after"
[[ -e $HOME/.dvn/tmpSesFile0000.txt && ! -e $HOME/.dvn/tmpSesFile0001.txt ]] ||
    fail "session files: $(ls -A "$HOME/.dvn")"
app_close
app_expect_exit 0
e2e_log "ok: Ctrl+P, then Escape"

#!/usr/bin/env bash
# Takes the README's pictures under a private Xvfb:
#   drop-page.png       started without files
#   file-list-page.png  a long list of files of several types, scrolled to its
#                       end, an executable remembered
# Usage: screenshots.sh DROPVANE SETTINGS OUT-DIR
source "$(dirname "$0")/../tests/e2e/lib.sh"

[[ $# -eq 3 ]] || fail "usage: $0 DROPVANE SETTINGS OUT-DIR"
DVN_BIN=$1 SETTINGS=$2 out=$3
[[ -x $DVN_BIN ]] || fail "program not found or not executable: $DVN_BIN"
[[ -f $SETTINGS ]] || fail "settings file not found: $SETTINGS"
[[ -x /usr/bin/import ]] || fail "/usr/bin/import (ImageMagick) is not installed"
mkdir -p "$out" || fail "cannot create $out"
out=$(cd "$out" && pwd) || exit 1
e2e_setup

# shoot NAME [WIDTH HEIGHT]: saves the window as NAME, resized first if asked.
shoot()
{
    local file=$out/$1
    if [[ $# -eq 3 ]]; then
        xdotool windowsize "$APP_WIN" "$2" "$3" || fail "xdotool could not resize window $APP_WIN"
    fi
    # Nothing tells when the repaint is done; half a second is ample under Xvfb.
    sleep 0.5
    /usr/bin/import -window "$APP_WIN" "$file" || fail "import could not capture window $APP_WIN"
    e2e_log "wrote $file"
}

e2e_case "drop page"
app_start
app_wait_window
shoot drop-page.png
app_kill

e2e_case "file-list page"
label=$(e2e_first_label) || exit 1
e2e_remember "$label" /usr/bin/true
# Short names read better in the rows; they are made where the program starts.
mkdir "$E2E_TMP/files" || fail "cannot make the sample files' folder"
cd "$E2E_TMP/files" || exit 1
names=()
for shot in $(seq -w 1 24); do
    names+=("shot_$shot.sca")
done
names+=(notes.txt plate_0042.exr render.log README)
for name in "${names[@]}"; do : >"$name"; done
app_start -- "${names[@]}"
app_wait_window
# A long list, scrolled to its end: the header stays, the title counts the rows,
# and a file of a type the profile has no command for is marked. Tab reaches the
# first row from Cancel (OK has the focus); End goes to the last row.
app_keys Tab Tab End
shoot file-list-page.png 560 560
app_kill

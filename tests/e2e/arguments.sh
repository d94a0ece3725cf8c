#!/usr/bin/env bash
# Every argument after the program name is a file, also one after the first that
# looks like an option of the toolkit; a first one that looks like an option and
# is none is refused, with no window; a name that is not valid in the system's
# encoding is refused with a warning, and the others still come in. Hosted mode prints one
# line per row ("~file~"), so the rows can be read from outside.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
# Relative names are resolved here.
cd "$E2E_TMP" || exit 1

SETTINGS=$E2E_TMP/arguments.xml
cat >"$SETTINGS" <<'XML'
<DROPVANE>
    <GENERAL><ENTRY name="Any" extention="*"/></GENERAL>
    <EXE name="Keldra Arguments">
        <FILECMD fileExt="txt">
            <TYPE interface="Any"><ENTRY tag="a_file" line="~file~"/></TYPE>
        </FILECMD>
    </EXE>
</DROPVANE>
XML

# shown_window TITLE: the id of the program's visible window titled TITLE, if any.
shown_window()
{
    local id
    for id in $(xdotool search --onlyvisible --pid "$APP_PID" --name . 2>/dev/null); do
        [[ $(xdotool getwindowname "$id") == "$1" ]] && printf '%s' "$id" && return 0
    done
    return 1
}

# close_box TITLE: clicks the one button of the message box titled TITLE, at its
# bottom right. (Without a window manager the box does not take the keyboard.)
close_box()
{
    local i found=
    for ((i = 0; i < 250; i++)); do
        found=$(shown_window "$1") && break
        sleep 0.02
    done
    [[ -n $found ]] || fail "no message box '$1'; windows: $(_window_names)"
    sleep 0.3
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$found")"
    xdotool mousemove $((X + WIDTH - 45)) $((Y + HEIGHT - 22)) click 1 ||
        fail "could not click the button of '$1'"
    for ((i = 0; i < 250; i++)); do
        shown_window "$1" >/dev/null || return 0
        sleep 0.02
    done
    fail "the message box '$1' stayed open"
}

# case | arguments (separated by blanks) | warning title, if any | expected rows
cases=(
    "-platform after a file is a file|a.txt -platform||a.txt -platform"
    "-reverse after -- is a file|-- -reverse||-reverse"
    "--style takes no value|a.txt --style b.txt||a.txt --style b.txt"
    "--help among files is a file|a.txt --help||a.txt --help"
    "a name not valid in the system encoding|$'\xff\xfe.txt' a.txt|Can't Add Files|a.txt"
)

for row in "${cases[@]}"; do
    IFS='|' read -r name args warning rows <<<"$row"
    eval "args=($args)"
    read -ra rows <<<"$rows"
    e2e_case "$name"
    app_start KRT_APPLICATION=1 -- "${args[@]}"
    app_wait_window
    [[ -n $warning ]] && close_box "$warning"
    app_keys space
    app_expect_exit 0
    expected=
    for file in "${rows[@]}"; do
        expected+="$E2E_TMP/$file"$'\n'
    done
    [[ $(cat "$APP_OUT") == "${expected%$'\n'}" ]] ||
        fail "rows: $(cat "$APP_OUT"); expected: ${expected%$'\n'}"
    e2e_log "ok: $name"
done

e2e_case "a first argument that looks like an option is refused"
app_start KRT_APPLICATION=1 -- -platform a.txt
app_expect_exit 2
grep -q "unknown option '-platform' (a file of that name can be given as ./-platform or after --)" \
    "$APP_ERR" || fail "standard error: $(cat "$APP_ERR")"
e2e_log "ok: a first argument that looks like an option"

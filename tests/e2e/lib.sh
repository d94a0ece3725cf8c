# Helpers for the end-to-end scripts: a private X server, a throw-away HOME and
# one instance of the program at a time.  Source it, then call e2e_init "$@".
#
# Test scripts are called as:  SCRIPT DROPVANE WM_DELETE SETTINGS
# (a script with other arguments sets DVN_BIN and SETTINGS and calls e2e_setup,
# or e2e_setup_no_display for runs without a window).
#
# After e2e_init:
#   DVN_BIN WM_DELETE SETTINGS   the arguments
#   E2E_TMP                      private scratch folder, removed on exit
#   HOME                         a fresh folder per case (see e2e_case)
#   DISPLAY                      the private Xvfb
# After app_start / app_wait_window:  APP_PID, APP_WIN, APP_OUT, APP_ERR

set -u

E2E_WINDOW_TIMEOUT=${E2E_WINDOW_TIMEOUT:-10}
E2E_EXIT_TIMEOUT=${E2E_EXIT_TIMEOUT:-10}

APP_PID=
APP_WIN=
XVFB_PID=
E2E_TMP=
E2E_CASE=

e2e_log() { printf '%s\n' "$*" >&2; }

# Shows the program's own output too: after a failure it usually says why.
fail()
{
    e2e_log "FAIL${E2E_CASE:+ [$E2E_CASE]}: $*"
    if [[ -n ${APP_OUT:-} && -s $APP_OUT ]]; then
        e2e_log "--- program stdout:"; cat "$APP_OUT" >&2
    fi
    if [[ -n ${APP_ERR:-} && -s $APP_ERR ]]; then
        e2e_log "--- program stderr:"; cat "$APP_ERR" >&2
    fi
    exit 1
}

# Microseconds; the decimal separator of EPOCHREALTIME follows the locale.
_now_us() { printf '%s' "${EPOCHREALTIME//[!0-9]/}"; }

# A child that has exited but is not yet reaped is a zombie; it no longer runs.
_running()
{
    local pid=$1 stat
    [[ -n $pid ]] || return 1
    stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [[ ${stat:0:1} != Z ]]
}

_stop_pid()
{
    local pid=$1 i
    _running "$pid" || { wait "$pid" 2>/dev/null; return 0; }
    kill -TERM "$pid" 2>/dev/null
    for ((i = 0; i < 100; i++)); do
        _running "$pid" || break
        sleep 0.02
    done
    _running "$pid" && kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

_e2e_cleanup()
{
    local status=$?
    [[ -n $APP_PID ]] && _stop_pid "$APP_PID"
    [[ -n $XVFB_PID ]] && _stop_pid "$XVFB_PID"
    [[ -n $E2E_TMP && -d $E2E_TMP ]] && rm -rf -- "$E2E_TMP"
    exit "$status"
}

_need()
{
    local tool
    for tool; do
        command -v "$tool" >/dev/null || fail "'$tool' is not installed (needed by the e2e tests)"
    done
}

e2e_init()
{
    [[ $# -ge 3 ]] || fail "usage: $0 DROPVANE WM_DELETE SETTINGS"
    DVN_BIN=$1 WM_DELETE=$2 SETTINGS=$3
    [[ -x $DVN_BIN ]] || fail "program not found or not executable: $DVN_BIN"
    [[ -x $WM_DELETE ]] || fail "wm_delete not found or not executable: $WM_DELETE"
    [[ -f $SETTINGS ]] || fail "settings file not found: $SETTINGS"
    e2e_setup
}

# The private session alone: traps, scratch folder, clean environment, Xvfb.
e2e_setup()
{
    _need Xvfb xdotool
    _e2e_private_session
    _start_xvfb
}

# The same without an X server, for runs that must need no display: with
# DISPLAY and WAYLAND_DISPLAY unset, anything that opened a window would fail.
e2e_setup_no_display()
{
    _e2e_private_session
    unset DISPLAY
}

_e2e_private_session()
{
    trap _e2e_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
    trap 'exit 141' PIPE
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/dropvane-e2e.XXXXXX") || fail "mktemp failed"

    # Nothing from the caller's session may steer the program or reach the real home.
    unset USERPROFILE KRT_APPLICATION DROPVANE_SETTINGS WAYLAND_DISPLAY \
          XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME \
          SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS XAUTHORITY QT_STYLE_OVERRIDE \
          QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR=$E2E_TMP/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    export HOME=$E2E_TMP/home
    mkdir "$HOME"
    # Nor may the machine's own /etc/xdg supply settings.
    export XDG_CONFIG_DIRS=$E2E_TMP/xdg
    mkdir "$XDG_CONFIG_DIRS"
}

# -displayfd picks a free display number, so scripts can run in parallel;
# -noreset keeps the server from refusing a client while it resets between ones.
_start_xvfb()
{
    local number_file=$E2E_TMP/display number='' i
    : >"$number_file"
    Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 \
        3>"$number_file" >"$E2E_TMP/xvfb.log" 2>&1 </dev/null &
    XVFB_PID=$!
    # The number comes as one line once the server accepts clients; read fails
    # until the whole line is there.
    for ((i = 0; i < 500; i++)); do
        read -r number <"$number_file" && break
        number=
        _running "$XVFB_PID" || break
        sleep 0.01
    done
    if [[ ! $number =~ ^[0-9]+$ ]]; then
        e2e_log "--- Xvfb log:"; cat "$E2E_TMP/xvfb.log" >&2
        fail "Xvfb did not report a display number within 5 s"
    fi
    export DISPLAY=:$number
}

# e2e_case NAME: starts a case of a table with a fresh HOME, so one case's
# Recent.xml never leaks into the next; NAME prefixes failure messages.
e2e_case()
{
    E2E_CASE=$1
    HOME=$(mktemp -d "$E2E_TMP/home.XXXXXX") || fail "mktemp failed"
    export HOME
}

# e2e_for_each_case FUNCTION ROW...: runs a table of cases. Each ROW is
# "name|field|field...": a case named name starts (see e2e_case), FUNCTION runs
# with the other fields as its arguments (empty ones included), and the case is
# logged as passed when FUNCTION returns.
e2e_for_each_case()
{
    local run=$1 row fields
    shift
    for row; do
        # The added field keeps read from dropping empty fields at the end.
        IFS='|' read -r -a fields <<<"$row|end"
        unset 'fields[${#fields[@]}-1]'
        e2e_case "${fields[0]}"
        "$run" "${fields[@]:1}"
        e2e_log "ok: ${fields[0]}"
    done
}

# e2e_wait_for WHAT COMMAND...: polls COMMAND until it succeeds; fails the case
# with "WHAT" when it has not within E2E_WINDOW_TIMEOUT seconds.
e2e_wait_for()
{
    local what=$1 deadline=$(($(_now_us) + E2E_WINDOW_TIMEOUT * 1000000))
    shift
    until "$@"; do
        (($(_now_us) < deadline)) || fail "$what: not within ${E2E_WINDOW_TIMEOUT} s"
        sleep 0.02
    done
}

# e2e_make_recorder PATH: writes a recording stand-in program at PATH. Started,
# it writes its arguments (NUL-separated) to $RECORD_DIR/args, and a copy of
# every argument that names a file to $RECORD_DIR/copyN (N: the argument's place),
# the folder it runs in to $RECORD_DIR/cwd and its environment to $RECORD_DIR/env.
e2e_make_recorder()
{
    mkdir -p "$(dirname "$1")"
    cat >"$1" <<'SCRIPT'
#!/usr/bin/env bash
printf '%s\0' "$@" >"$RECORD_DIR/args.part"
pwd >"$RECORD_DIR/cwd"
env >"$RECORD_DIR/env"
n=0
for argument; do
    [[ -f $argument ]] && cp -- "$argument" "$RECORD_DIR/copy$n"
    n=$((n + 1))
done
mv "$RECORD_DIR/args.part" "$RECORD_DIR/args"
SCRIPT
    chmod +x "$1"
}

# e2e_series_viewer: a recording stand-in ($recorder, writing to $RECORD_DIR) and
# settings ($SETTINGS) whose one profile, "Viewer", hands each row of *.vtu
# steps over in a session file as one line: "load ~pattern~ ~start~ ~end~ ~count~".
e2e_series_viewer()
{
    recorder="$E2E_TMP/stand-in/recorder"
    e2e_make_recorder "$recorder"
    export RECORD_DIR=$E2E_TMP/record
    mkdir -p "$RECORD_DIR"
    SETTINGS=$E2E_TMP/settings.xml
    cat >"$SETTINGS" <<'XML'
<DROPVANE>
    <GENERAL><ENTRY name="Result" extention="*.vtu"/></GENERAL>
    <EXE name="Viewer">
        <FILECMD fileExt="txt">
            <TYPE interface="Result"><ENTRY tag="a" line="load ~pattern~ ~start~ ~end~ ~count~"/></TYPE>
        </FILECMD>
        <CMD><ARG line="~file~"/></CMD>
    </EXE>
</DROPVANE>
XML
}

# e2e_arguments FILE: the NUL-separated arguments a recorder wrote, one a line.
e2e_arguments() { tr '\0' '\n' <"$1"; }

# e2e_wait_for_file PATH: a program started detached writes it a moment later.
e2e_wait_for_file() { e2e_wait_for "$1 to appear" test -e "$1"; }

# e2e_first_label [FILE]: the label the first profile of FILE (default
# $SETTINGS) has in the selector, e.g. "01.Name".
e2e_first_label()
{
    local name file=${1:-$SETTINGS}
    name=$(sed -n 's/.*<EXE[[:space:]][^>]*name="\([^"]*\)".*/\1/p' "$file" | head -n 1)
    [[ -n $name ]] || fail "no <EXE name=...> in $file"
    printf '01.%s' "$name"
}

# e2e_remember LABEL FILE [FOLDER]: writes FOLDER/.dvn/Recent.xml (FOLDER defaults
# to $HOME) remembering FILE for the profile labelled LABEL.
e2e_remember()
{
    local label=$1 file=$2 folder=${3:-$HOME}
    mkdir -p "$folder/.dvn"
    cat >"$folder/.dvn/Recent.xml" <<EOF
<DVN>
    <EXE>
        <ENTRY name="$label" file="$file"/>
    </EXE>
</DVN>
EOF
}

# app_start [NAME=VALUE ...] [-- ARG ...]
# Starts the program in the background with the settings given to the script
# in DROPVANE_SETTINGS, or without that variable when SETTINGS is empty.
# NAME=VALUE pairs go to its environment (KRT_APPLICATION= sets it empty).
# Standard output goes to $APP_OUT, or to $E2E_STDOUT when that is set.
app_start()
{
    local vars=()
    while [[ $# -gt 0 && $1 != -- ]]; do
        [[ $1 == [A-Za-z_]*=* ]] || fail "app_start: '$1' is no NAME=VALUE (file arguments go after --)"
        vars+=("$1")
        shift
    done
    [[ ${1-} == -- ]] && shift
    [[ -z $APP_PID ]] || fail "app_start: the previous instance ($APP_PID) was not reaped"
    APP_OUT=$(mktemp "$E2E_TMP/out.XXXXXX") APP_ERR=$(mktemp "$E2E_TMP/err.XXXXXX")
    APP_WIN=
    # env execs the program, so $! is the program's own pid, the one on its window.
    [[ -n $SETTINGS ]] && vars=("DROPVANE_SETTINGS=$SETTINGS" "${vars[@]}")
    env "${vars[@]}" "$DVN_BIN" "$@" \
        >"${E2E_STDOUT:-$APP_OUT}" 2>"$APP_ERR" </dev/null &
    APP_PID=$!
}

# Polls rather than using xdotool --sync, which looks only every 500 ms.
app_wait_window()
{
    local deadline=$(($(_now_us) + E2E_WINDOW_TIMEOUT * 1000000)) ids rc
    while :; do
        ids=$(xdotool search --onlyvisible --pid "$APP_PID" --name . 2>/dev/null)
        if [[ -n $ids ]]; then
            APP_WIN=${ids%%$'\n'*}
            # A missing settings file brings up a modal warning before the window.
            [[ $(app_title) == Dropvane* ]] ||
                fail "the first window shown is '$(app_title)', not the program's window"
            return 0
        fi
        if ! _running "$APP_PID"; then
            wait "$APP_PID"; rc=$?; APP_PID=
            fail "the program exited with code $rc before showing its window"
        fi
        (($(_now_us) < deadline)) ||
            fail "no visible window of pid $APP_PID within ${E2E_WINDOW_TIMEOUT} s"
        sleep 0.02
    done
}

app_title() { xdotool getwindowname "$APP_WIN"; }

# app_window_titled TITLE: prints the id of the program's visible window called
# TITLE (a message box, say); fails (status 1) when there is none.
app_window_titled()
{
    local id
    for id in $(xdotool search --onlyvisible --pid "$APP_PID" --name . 2>/dev/null); do
        [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$1" ]] && { printf '%s' "$id"; return 0; }
    done
    return 1
}

# app_close_box TITLE: waits for the message box called TITLE, presses its
# default button with Return, and waits until it is gone.
app_close_box()
{
    local box
    e2e_wait_for "message box '$1' (windows: $(_window_names))" app_window_titled "$1" >/dev/null
    box=$(app_window_titled "$1")
    xdotool windowfocus --sync "$box" key Return || fail "could not press Return in '$1'"
    e2e_wait_for "message box '$1' to close" _no_window_titled "$1"
}

_no_window_titled() { ! app_window_titled "$1" >/dev/null; }

_window_names()
{
    local id names=()
    for id in $(xdotool search --onlyvisible --pid "$APP_PID" --name . 2>/dev/null); do
        names+=("'$(xdotool getwindowname "$id")'")
    done
    printf '%s' "${names[*]}"
}

# app_keys KEY ...: focuses the window and types the keys. With no window
# manager the first focusable widget takes the focus.
app_keys()
{
    xdotool windowfocus --sync "$APP_WIN" key --delay 20 "$@" ||
        fail "xdotool could not type '$*' into window $APP_WIN"
}

# app_keys_until_it_ends KEY ...: types the keys, again while the program runs
# on, up to ten times a second apart. Right after a dialog closes, and with no
# window manager to hand the focus back, the window may let the first keys pass
# while it becomes active again. For keys that only end the program.
app_keys_until_it_ends()
{
    local try i
    for ((try = 0; try < 10; try++)); do
        _running "$APP_PID" || return 0
        xdotool windowfocus --sync "$APP_WIN" key "$@" 2>/dev/null
        for ((i = 0; i < 50; i++)); do
            _running "$APP_PID" || return 0
            sleep 0.02
        done
    done
}

# Closes the window as a window manager would on a click of its close button.
app_close()
{
    "$WM_DELETE" "$APP_WIN" || fail "wm_delete failed on window $APP_WIN"
}

# app_expect_exit CODE: waits for the program to end and checks its exit code;
# a program still running after the timeout is killed and the case fails.
app_expect_exit()
{
    local want=$1 rc
    local deadline=$(($(_now_us) + E2E_EXIT_TIMEOUT * 1000000))
    while _running "$APP_PID" && (($(_now_us) < deadline)); do
        sleep 0.02
    done
    if _running "$APP_PID"; then
        # A dialog it opened instead usually explains the hang.
        local windows
        windows=$(_window_names)
        _stop_pid "$APP_PID"
        APP_PID=
        fail "the program was still running ${E2E_EXIT_TIMEOUT} s later" \
            "(expected exit code $want); its windows: ${windows:-none}"
    fi
    wait "$APP_PID"
    rc=$?
    APP_PID=
    [[ $rc == "$want" ]] || fail "exit code $rc, expected $want"
}

# Ends the program without judging how; for cases that only look at it.
app_kill()
{
    _stop_pid "$APP_PID"
    APP_PID=
}

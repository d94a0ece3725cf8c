#!/usr/bin/env bash
# One window for many starts: a burst of starts, as a file manager makes one per
# file, gives one window with every file in the order of the starts; the others
# end with 0. --new-window opts out; runs without a window never merge. Over a
# private session bus, then through the local socket with no bus at all.
source "$(dirname "$0")/lib.sh"
if [[ -z ${DVN_MERGE_BUS-} ]]; then
    _need dbus-run-session
    # Keeps the bus's address through the private session lib.sh sets up.
    exec dbus-run-session -- env DVN_MERGE_BUS=1 bash "$0" "$@"
fi
bus_address=$DBUS_SESSION_BUS_ADDRESS
e2e_init "$@"
cd "$E2E_TMP" || exit 1

SETTINGS=$E2E_TMP/merge.xml
cat >"$SETTINGS" <<'XML'
<DROPVANE>
    <GENERAL><ENTRY name="Any" extention="*"/></GENERAL>
    <EXE name="Rows">
        <FILECMD fileExt="NA">
            <TYPE interface="Any"><ENTRY tag="a_file" line="~file~"/></TYPE>
        </FILECMD>
    </EXE>
</DROPVANE>
XML
export RECORD_DIR=$E2E_TMP/record
mkdir -p "$RECORD_DIR"
e2e_make_recorder "$E2E_TMP/bin/rows"

# burst N: starts the program N times at once, on f1 ... fN; BURST_PIDS in order.
burst()
{
    local i
    BURST_PIDS=()
    for ((i = 1; i <= $1; i++)); do
        DROPVANE_SETTINGS=$SETTINGS "$DVN_BIN" "f$i" >"$E2E_TMP/out$i" 2>"$E2E_TMP/err$i" </dev/null &
        BURST_PIDS+=($!)
    done
}

# merged N: one of the N starts keeps a window (APP_PID, APP_WIN), the others
# end with 0, and the window's rows are f1 ... fN in order (read by pressing OK).
merged()
{
    local n=$1 pid rc owner= ended=0 deadline=$(($(_now_us) + 20000000))
    while ((ended < n - 1)); do
        ended=0 owner=
        for pid in "${BURST_PIDS[@]}"; do
            if _running "$pid"; then owner=$pid; else ended=$((ended + 1)); fi
        done
        (($(_now_us) < deadline)) || fail "$((n - ended)) starts still running 20 s later"
        sleep 0.02
    done
    [[ -n $owner ]] || fail "no start kept a window"
    for pid in "${BURST_PIDS[@]}"; do
        [[ $pid == "$owner" ]] && continue
        wait "$pid"
        rc=$?
        [[ $rc == 0 ]] || fail "a start that handed its file over ended with $rc"
    done
    APP_PID=$owner
    app_wait_window
    local windows
    windows=$(xdotool search --onlyvisible --name '^Dropvane v' | wc -l)
    [[ $windows == 1 ]] || fail "$windows windows"
    rm -f "$RECORD_DIR/args"
    app_keys Return
    e2e_wait_for_file "$RECORD_DIR/args"
    app_expect_exit 0
    local expected
    expected=$(for ((i = 1; i <= n; i++)); do printf '%s\n' "$E2E_TMP/f$i"; done)
    [[ $(e2e_arguments "$RECORD_DIR/args") == "$expected" ]] ||
        fail "rows: $(e2e_arguments "$RECORD_DIR/args" | tr '\n' ' ')"
}

e2e_case "30 starts over the session bus: one window, the rows in order"
export DBUS_SESSION_BUS_ADDRESS=$bus_address
e2e_remember 01.Rows "$E2E_TMP/bin/rows"
burst 30
merged 30
# The bus carried them: no socket was made.
ls "$HOME"/.dvn/*.socket >/dev/null 2>&1 && fail "a local socket was made beside the bus"
e2e_log "ok: $E2E_CASE"

e2e_case "a launcher's D-Bus Open adds its URIs to the open window"
_need gdbus
e2e_remember 01.Rows "$E2E_TMP/bin/rows"
app_start -- f1
app_wait_window
gdbus call --session --dest io.github.dropvane.dropvane --object-path /io/github/dropvane/dropvane \
    --method org.freedesktop.Application.Open "['file://$E2E_TMP/g%20h']" '{}' >/dev/null ||
    fail "Open over the bus failed"
gdbus call --session --dest io.github.dropvane.dropvane --object-path /io/github/dropvane/dropvane \
    --method org.freedesktop.Application.Activate '{}' >/dev/null || fail "Activate failed"
sleep 0.5
rm -f "$RECORD_DIR/args"
app_keys Return
e2e_wait_for_file "$RECORD_DIR/args"
app_expect_exit 0
[[ $(e2e_arguments "$RECORD_DIR/args" | tr '\n' '|') == "$E2E_TMP/f1|$E2E_TMP/g h|" ]] ||
    fail "rows: $(e2e_arguments "$RECORD_DIR/args" | tr '\n' '|')"
e2e_log "ok: $E2E_CASE"

e2e_case "--new-window opens a second window; --print prints and does not merge"
e2e_remember 01.Rows "$E2E_TMP/bin/rows"
app_start -- f1
app_wait_window
first=$APP_PID
DROPVANE_SETTINGS=$SETTINGS "$DVN_BIN" --new-window f2 >/dev/null 2>&1 &
second=$!
e2e_wait_for "a second window" bash -c \
    "[[ \$(xdotool search --onlyvisible --name '^Dropvane v' | wc -l) == 2 ]]"
_running "$second" || fail "the --new-window start ended"
_stop_pid "$second"
printed=$(DROPVANE_SETTINGS=$SETTINGS timeout 10 "$DVN_BIN" --print f3) || fail "--print failed"
[[ $printed == "$E2E_TMP/f3" ]] || fail "--print printed '$printed'"
rm -f "$RECORD_DIR/args"
app_keys Return
e2e_wait_for_file "$RECORD_DIR/args"
app_expect_exit 0
[[ $(e2e_arguments "$RECORD_DIR/args") == "$E2E_TMP/f1" ]] ||
    fail "the first window's rows: $(e2e_arguments "$RECORD_DIR/args" | tr '\n' ' ')"
e2e_log "ok: $E2E_CASE"

e2e_case "a file manager's action: a list of URIs on standard input, handed over"
e2e_remember 01.Rows "$E2E_TMP/bin/rows"
app_start -- f1
app_wait_window
printf 'file://%s/a%%20b\0%s/c\n\0' "$E2E_TMP" "$E2E_TMP" |
    DROPVANE_SETTINGS=$SETTINGS timeout 20 "$DVN_BIN" --profile 1 --files-from - -0 ||
    fail "the start with a list ended with $?"
rm -f "$RECORD_DIR/args"
# The handed files come in after a short moment.
sleep 0.5
app_keys Return
e2e_wait_for_file "$RECORD_DIR/args"
app_expect_exit 0
# The line break is the last name's own.
[[ $(e2e_arguments "$RECORD_DIR/args" | tr '\n' '|') == "$E2E_TMP/f1|$E2E_TMP/a b|$E2E_TMP/c||" ]] ||
    fail "rows: $(e2e_arguments "$RECORD_DIR/args" | tr '\n' '|')"
e2e_log "ok: $E2E_CASE"

e2e_case "a start of several files shows at once; a start after it comes in after them"
e2e_remember 01.Rows "$E2E_TMP/bin/rows"
app_start -- f1 f2
app_wait_window
DROPVANE_SETTINGS=$SETTINGS timeout 20 "$DVN_BIN" f3 </dev/null >/dev/null 2>&1 ||
    fail "the start handing f3 over ended with $?"
rm -f "$RECORD_DIR/args"
sleep 0.5
app_keys Return
e2e_wait_for_file "$RECORD_DIR/args"
app_expect_exit 0
[[ $(e2e_arguments "$RECORD_DIR/args" | tr '\n' '|') == "$E2E_TMP/f1|$E2E_TMP/f2|$E2E_TMP/f3|" ]] ||
    fail "rows: $(e2e_arguments "$RECORD_DIR/args" | tr '\n' '|')"
e2e_log "ok: $E2E_CASE"

e2e_case "12 starts through the local socket, with no bus"
unset DBUS_SESSION_BUS_ADDRESS
e2e_remember 01.Rows "$E2E_TMP/bin/rows"
burst 12
merged 12
e2e_log "ok: $E2E_CASE"

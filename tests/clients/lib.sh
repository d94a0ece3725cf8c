# Helpers for the client tests: the end-to-end helpers (tests/e2e/lib.sh), and
# waits on the real programs that Dropvane starts detached and never sees again.
# Source it; the scripts are called as SCRIPT DROPVANE WM_DELETE SAMPLE_SETTINGS.

source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

# Every wait is bounded; a busy machine gets this long for one program's run.
CLIENTS_TIMEOUT=${CLIENTS_TIMEOUT:-120}

# clients_need TOOL...: a program the test hands batches to is missing: the
# test fails (it is never skipped, or CI could pass without running it).
clients_need()
{
    local tool
    for tool; do
        command -v "$tool" >/dev/null ||
            fail "'$tool' is not installed (./dev clients installs it)"
    done
}

# clients_init DROPVANE WM_DELETE SAMPLE_SETTINGS: the private session without a
# display; SAMPLE is the shipped sample settings.
clients_init()
{
    [[ $# -ge 3 ]] || fail "usage: $0 DROPVANE WM_DELETE SAMPLE_SETTINGS"
    DVN_BIN=$(realpath -- "$1") WM_DELETE=$(realpath -- "$2") SAMPLE=$(realpath -- "$3")
    [[ -x $DVN_BIN ]] || fail "program not found or not executable: $DVN_BIN"
    [[ -f $SAMPLE ]] || fail "sample settings not found: $SAMPLE"
    SETTINGS=
    e2e_setup_no_display
}

# clients_wait SECONDS WHAT COMMAND...: polls COMMAND until it succeeds; fails
# with WHAT after SECONDS.
clients_wait()
{
    local seconds=$1 what=$2
    shift 2
    local deadline=$(($(_now_us) + seconds * 1000000))
    until "$@"; do
        (($(_now_us) < deadline)) || fail "$what: not within $seconds s"
        sleep 0.05
    done
}

# True while a process runs with WORD as one of its arguments. (With -q a match
# counts even when a process ended while grep read the list.)
_some_process_has_argument()
{
    grep -qszxF -- "$1" /proc/[0-9]*/cmdline
}
_no_process_has_argument() { ! _some_process_has_argument "$1"; }

# clients_wait_gone WORD: waits until no process has WORD among its arguments:
# the program Dropvane started on a file named WORD has ended.
clients_wait_gone()
{
    clients_wait "$CLIENTS_TIMEOUT" "the program with the argument $1 to end" \
        _no_process_has_argument "$1"
}

# clients_run ARG...: runs Dropvane without a window, with the settings in
# $SETTINGS, its output in $APP_OUT and $APP_ERR; the exit code in $APP_CODE.
# The program it starts inherits both streams.
clients_run()
{
    APP_OUT=$(mktemp "$E2E_TMP/out.XXXXXX") APP_ERR=$(mktemp "$E2E_TMP/err.XXXXXX")
    APP_CODE=0
    DROPVANE_SETTINGS=$SETTINGS "$DVN_BIN" "$@" >"$APP_OUT" 2>"$APP_ERR" <"${CLIENTS_INPUT:-/dev/null}" ||
        APP_CODE=$?
}

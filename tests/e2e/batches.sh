#!/usr/bin/env bash
# Batches worth keeping and where the program starts, with the real program and
# no display: a profile's working folder and variables as the recording
# stand-in sees them; a batch file handed over, then handed over again after new
# steps arrived, the newest one still being written; batch files refused.
# Usage: batches.sh DROPVANE
source "$(dirname "$0")/lib.sh"
DVN_BIN=$(realpath -- "$1")
[[ -x $DVN_BIN ]] || fail "program not found or not executable: $DVN_BIN"
e2e_setup_no_display
cd "$E2E_TMP" || exit 1

recorder=$E2E_TMP/tools/recorder
e2e_make_recorder "$recorder"
export RECORD_DIR=$E2E_TMP/record
mkdir -p "$RECORD_DIR"

settings=$E2E_TMP/Setting.xml
cat >"$settings" <<'XML'
<DROPVANE>
    <GENERAL><ENTRY name="Result" extention="*.vtu"/><ENTRY name="Text" extention="*.txt"/></GENERAL>
    <EXE name="Viewer" workDir="~dir~/../post">
        <FILECMD fileExt="NA">
            <TYPE interface="Result"><ENTRY tag="a" line="load ~pattern~ ~start~ ~end~ ~count~"/></TYPE>
            <TYPE interface="Text"><ENTRY tag="a" line="notes ~file~"/></TYPE>
        </FILECMD>
        <CMD><ARG line="--"/></CMD>
        <ENV name="RESULTS" value="~dir~"/>
        <ENV name="DROPVANE_E2E_GONE" unset="1"/>
    </EXE>
</DROPVANE>
XML

# dvn ARG...: the program run to its end; RC, APP_OUT and APP_ERR.
dvn()
{
    APP_OUT=$E2E_TMP/out APP_ERR=$E2E_TMP/err
    DROPVANE_SETTINGS=$settings DROPVANE_E2E_GONE=there timeout 60 "$DVN_BIN" "$@" \
        </dev/null >"$APP_OUT" 2>"$APP_ERR"
    RC=$?
}

run=$E2E_TMP/sim/run
mkdir -p "$run" "$E2E_TMP/sim/post"
for i in 1 2 3; do : >"$run/res_000$i.vtu"; done
: >"$run/notes.txt"
touch -d '-1 hour' "$run"/*

e2e_case "a working folder and variables reach the program"
dvn --run --profile Viewer --exe "$recorder" --series "$run/res_0001.vtu" "$run/res_0002.vtu"
[[ $RC == 0 ]] || fail "--run: exit code $RC"
e2e_wait_for_file "$RECORD_DIR/args"
[[ $(cat "$RECORD_DIR/cwd") == "$E2E_TMP/sim/post" ]] || fail "working folder: $(cat "$RECORD_DIR/cwd")"
grep -qx "RESULTS=$run" "$RECORD_DIR/env" || fail "RESULTS: $(grep RESULTS "$RECORD_DIR/env")"
! grep -q DROPVANE_E2E_GONE "$RECORD_DIR/env" || fail "DROPVANE_E2E_GONE was not removed"
dvn --dry-run --profile Viewer --exe "$recorder" "$run/notes.txt"
grep -qx "working folder: $E2E_TMP/sim/post" "$APP_OUT" || fail "dry run: $(cat "$APP_OUT")"
grep -qx "environment: RESULTS=$run" "$APP_OUT" || fail "dry run: $(cat "$APP_OUT")"
grep -qx "environment: unset DROPVANE_E2E_GONE" "$APP_OUT" || fail "dry run: $(cat "$APP_OUT")"
rmdir "$E2E_TMP/sim/post"
dvn --run --profile Viewer --exe "$recorder" "$run/notes.txt"
[[ $RC == 4 ]] || fail "a working folder that does not exist: exit code $RC"
grep -q "The working folder $E2E_TMP/sim/post of profile \"Viewer\" does not exist" "$APP_ERR" ||
    fail "standard error: $(cat "$APP_ERR")"
mkdir -p "$E2E_TMP/sim/post"
e2e_log "ok: working folder and environment"

e2e_case "a batch handed over, then again after new steps arrived"
batch=$E2E_TMP/kept.dvnbatch
cat >"$batch" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<DVNBATCH version="1" settings="$settings" profile="Viewer" exe="$recorder">
    <SERIES folder="$run" pattern="res_####.vtu" steps="0001-0003" type="Result" include="1" dis="1" fun="1" vec="0" ten="0"/>
    <FILE path="$run/notes.txt" type="Text" include="1" dis="1" fun="1" vec="0" ten="0"/>
</DVNBATCH>
XML
rm -f "$RECORD_DIR/args"
# The batch's program is started only when the user chose it for the profile.
dvn --run --batch "$batch"
[[ $RC == 4 && ! -e $RECORD_DIR/args ]] || fail "a program not remembered: exit code $RC"
grep -q "which is not remembered for profile \"Viewer\"" "$APP_ERR" ||
    fail "standard error: $(cat "$APP_ERR")"
e2e_remember "01.Viewer" "$recorder"
dvn --run --batch "$batch"
[[ $RC == 0 && ! -s $APP_ERR ]] || fail "first hand-off: exit code $RC"
e2e_wait_for_file "$RECORD_DIR/args"
[[ $(e2e_arguments "$RECORD_DIR/args") == $'--\n'"load $run/res_####.vtu 0001 0003 3"$'\n'"notes $run/notes.txt" ]] ||
    fail "first hand-off: $(e2e_arguments "$RECORD_DIR/args")"
# The simulation goes on: steps 4 and 5, the fifth still being written.
: >"$run/res_0004.vtu"
touch -d '-1 minute' "$run/res_0004.vtu"
: >"$run/res_0005.vtu"
rm -f "$RECORD_DIR/args"
dvn --run --batch "$batch"
[[ $RC == 0 ]] || fail "second hand-off: exit code $RC"
e2e_wait_for_file "$RECORD_DIR/args"
[[ $(e2e_arguments "$RECORD_DIR/args") == $'--\n'"load $run/res_####.vtu 0001 0004 4"$'\n'"notes $run/notes.txt" ]] ||
    fail "second hand-off: $(e2e_arguments "$RECORD_DIR/args")"
want=$(printf '%s\n' "dropvane: warning: $run/res_####.vtu: 2 steps added since (4-5)." \
    "dropvane: res_0005.vtu is still being written: left out")
[[ $(cat "$APP_ERR") == "$want" ]] || fail "second hand-off told: $(cat "$APP_ERR")"
e2e_log "ok: the second hand-off takes the new steps"

e2e_case "damaged and foreign batch files are refused"
printf '<DVNBATCH version="1"><SERIES' >"$E2E_TMP/cut.dvnbatch"
dvn --print --batch "$E2E_TMP/cut.dvnbatch"
[[ $RC == 2 && ! -s $APP_OUT ]] || fail "a damaged batch: exit code $RC"
grep -q "^dropvane: Can't open the batch $E2E_TMP/cut.dvnbatch: it is damaged" "$APP_ERR" ||
    fail "standard error: $(cat "$APP_ERR")"
dvn --print --batch "$settings"
[[ $RC == 2 ]] || fail "a foreign file: exit code $RC"
grep -q "it is not a Dropvane batch file (its root element is DROPVANE, not DVNBATCH)" "$APP_ERR" ||
    fail "standard error: $(cat "$APP_ERR")"
e2e_log "ok: refused"

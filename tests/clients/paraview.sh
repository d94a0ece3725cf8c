#!/usr/bin/env bash
# ParaView reads a grouped series exactly as the user sees it: VTK XML time
# steps with gaps on disk, two steps excluded in the window by keys, the rest
# grouped with Ctrl+G, handed over with Enter through the sample profile
# "ParaView window (series file)". pvpython runs its session file as the window
# would and reports the times it sees and the field at each: exactly the steps
# handed over. Then the sample's pvpython script profile ("ParaView Series")
# loads the same series once.
# Usage: paraview.sh DROPVANE WM_DELETE SAMPLE_SETTINGS
source "$(dirname "$0")/lib.sh"
[[ $# -ge 3 ]] || fail "usage: $0 DROPVANE WM_DELETE SAMPLE_SETTINGS"
SAMPLE=$(realpath -- "$3")
e2e_init "$(realpath -- "$1")" "$(realpath -- "$2")" "$SAMPLE"
clients_need pvpython python3
cd "$E2E_TMP" || exit 1

# sample_profile FILE NAME: one profile of the sample, alone in a settings file
# of its own (with the sample's file types), so that the window starts with it.
sample_profile()
{
    python3 - "$SAMPLE" "$1" "$2" <<'PY' || fail "no profile '$2' in $SAMPLE"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
keep = [e for e in root if e.tag == "GENERAL" or e.get("name") == sys.argv[3]]
if len(keep) != 2:
    sys.exit(1)
root[:] = keep
ET.ElementTree(root).write(sys.argv[2], encoding="UTF-8")
PY
}

# Steps 1-12 without 4 and 9; each holds one point whose "value" is half its step.
steps=$E2E_TMP/run
mkdir "$steps"
python3 - "$steps" <<'PY'
import sys
for step in [1, 2, 3, 5, 6, 7, 8, 10, 11, 12]:
    with open(f"{sys.argv[1]}/res_{step:04d}.vtu", "w") as f:
        f.write(f"""<?xml version="1.0"?>
<VTKFile type="UnstructuredGrid" version="0.1">
<UnstructuredGrid><Piece NumberOfPoints="1" NumberOfCells="1">
<Points><DataArray type="Float32" NumberOfComponents="3" format="ascii">0 0 0</DataArray></Points>
<Cells><DataArray type="Int32" Name="connectivity" format="ascii">0</DataArray>
<DataArray type="Int32" Name="offsets" format="ascii">1</DataArray>
<DataArray type="UInt8" Name="types" format="ascii">1</DataArray></Cells>
<PointData><DataArray type="Float64" Name="value" format="ascii">{step * 0.5}</DataArray></PointData>
</Piece></UnstructuredGrid></VTKFile>
""")
PY
# The results of a run that has ended: no step is still being written.
touch -d '-1 hour' "$steps"/*
files=("$steps"/res_*.vtu)
handed='[1.0, 2.0, 3.0, 5.0, 8.0, 10.0, 11.0, 12.0]'

# What pvpython reports of a reader: the times, the field at each, and the
# field's range over them.
cat >"$E2E_TMP/report.py" <<'PY'
import os
def report(reader, path):
    reader.UpdatePipelineInformation()
    times = list(reader.TimestepValues)
    values = []
    for t in times:
        reader.UpdatePipeline(t)
        values.append(reader.PointData["value"].GetRange()[0])
    with open(path + ".part", "w") as f:
        print(times, file=f)
        print(values, file=f)
        print([min(values), max(values)], file=f)
    os.rename(path + ".part", path)
PY
# Stands in for ParaView's window: runs the --script file in pvpython as the
# window runs it at start, then reports on the reader it opened.
cat >"$E2E_TMP/window.py" <<'PY'
import sys
sys.path.insert(0, sys.argv[3])
from report import report
namespace = {}
exec(compile(open(sys.argv[1]).read(), sys.argv[1], "exec"), namespace)
report(namespace["reader"], sys.argv[2])
PY
viewer=$E2E_TMP/tools/paraview
mkdir -p "$(dirname "$viewer")"
cat >"$viewer" <<SH
#!/usr/bin/env bash
for argument; do [[ \$argument == --script=* ]] && script=\${argument#--script=}; done
exec pvpython "$E2E_TMP/window.py" "\$script" "$E2E_TMP/seen.txt" "$E2E_TMP"
SH
chmod +x "$viewer"

e2e_case "steps excluded by keys, grouped, opened through the series file"
SETTINGS=$E2E_TMP/window.xml
sample_profile "$SETTINGS" "ParaView window (series file)"
e2e_remember "01.ParaView window (series file)" "$viewer"
app_start -- "${files[@]}"
app_wait_window
# OK has the focus; Tab goes to Cancel, then to the first row's include box;
# Down goes down the include boxes: steps 6 and 7 are the fifth and sixth rows.
# The window takes the keys in the order typed, Ctrl+G after the switches.
app_keys Tab Tab Down Down Down Down space Down space ctrl+g
app_keys_until_it_ends Return
app_expect_exit 0
clients_wait "$CLIENTS_TIMEOUT" "pvpython to report" test -e "$E2E_TMP/seen.txt"
clients_wait_gone "$E2E_TMP/seen.txt"
mapfile -t seen <"$E2E_TMP/seen.txt"
[[ ${seen[0]} == "$handed" ]] || fail "ParaView sees the times ${seen[0]}, not $handed"
[[ ${seen[1]} == "[0.5, 1.0, 1.5, 2.5, 4.0, 5.0, 5.5, 6.0]" ]] ||
    fail "the field at those times is ${seen[1]}: other files than the steps'"
[[ ${seen[2]} == "[0.5, 6.0]" ]] || fail "the field's range is ${seen[2]}"
session=$HOME/.dvn/tmpSesFile0000.py
grep -q '^# .*res_####\.vtu steps 1-3,5,8,10-12$' "$session" ||
    fail "the session file does not name the grouped steps: $(cat "$session")"
e2e_log "ok: ParaView sees 8 steps, times $handed, field range ${seen[2]}"

e2e_case "a pvpython script that loads the series once"
SETTINGS=$E2E_TMP/script.xml
sample_profile "$SETTINGS" "ParaView Series"
printf '%s\n' "${files[@]}" | grep -v -e res_0006 -e res_0007 >"$E2E_TMP/list"
CLIENTS_INPUT=$E2E_TMP/list clients_run --run --profile "ParaView Series" --series \
    --exe "$(command -v pvpython)" --files-from -
[[ $APP_CODE == 0 ]] || fail "exit code $APP_CODE"
session=$HOME/.dvn/tmpSesFile0000.py
clients_wait_gone "$session"
[[ $(grep -c 'OpenDataFile(' "$session") == 1 ]] ||
    fail "the script does not load the series once: $(cat "$session")"
grep -qx "8 steps" "$APP_OUT" || { cat "$session" >&2; fail "pvpython did not report 8 steps"; }
grep -q 'Traceback' "$APP_ERR" && fail "the script failed in pvpython"
e2e_log "ok: the script loads the series once; pvpython reports 8 steps"

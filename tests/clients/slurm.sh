#!/usr/bin/env bash
# A series of 1,000 time steps (of 1,010 on disk, ten left out of the list) goes
# to a Slurm cluster of the test's own through the sample profile "Cluster job
# array (Slurm)": the session file is the submission script, sbatch queues it,
# Dropvane ends. Once the array has run there is one result per step handed
# over, made from that step's file, and none for the steps left out.
# Usage: slurm.sh DROPVANE WM_DELETE SAMPLE_SETTINGS
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cluster.sh"
clients_init "$@"
cd "$E2E_TMP" || exit 1
cluster_start
e2e_log "ok: a single-node cluster is up (node $CLUSTER_NODE)"

steps=$E2E_TMP/run
mkdir "$steps"
: >"$E2E_TMP/list"
for ((i = 1; i <= 1010; i++)); do
    printf -v name 'res_%04d.dat' "$i"
    printf 'step %d\n' "$i" >"$steps/$name"
    ((i % 101 == 0)) || printf '%s\n' "$steps/$name" >>"$E2E_TMP/list"
done
# The results of a run that has ended: no step is still being written.
touch -d '-1 hour' "$steps"/*
handed=$(wc -l <"$E2E_TMP/list")
[[ $handed == 1000 ]] || fail "the list holds $handed steps"

e2e_case "1,000 steps as a job array, one task per file"
results=$E2E_TMP/results
mkdir "$results"
started=$SECONDS
SETTINGS=$SAMPLE
# Started from the results folder: the tasks write their outputs where the
# user started Dropvane.
cd "$results" || exit 1
CLIENTS_INPUT=$E2E_TMP/list clients_run --run --profile "Cluster job array (Slurm)" \
    --exe "$(command -v sbatch)" --series --files-from -
cd "$E2E_TMP" || exit 1
[[ $APP_CODE == 0 ]] || fail "exit code $APP_CODE"
submitted() { grep -q '^Submitted batch job [0-9]*$' "$APP_OUT"; }
clients_wait 60 "sbatch to accept the script" submitted
job=$(sed -n 's/^Submitted batch job \([0-9]*\)$/\1/p' "$APP_OUT")
array_done() { [[ -z $(squeue -h -j "$job" 2>/dev/null) ]]; }
clients_wait 300 "the job array $job to finish" array_done
e2e_log "ok: job $job ran in $((SECONDS - started)) s"

shopt -s nullglob
outputs=("$results"/dropvane-"$job"_*.out)
[[ ${#outputs[@]} == 1000 ]] || cluster_fail "${#outputs[@]} task outputs, not 1000"
# Each task's output is md5sum's line for its own file; together they are the
# checksums of exactly the steps handed over.
cat "${outputs[@]}" | LC_ALL=C sort >"$E2E_TMP/results.txt"
tr '\n' '\0' <"$E2E_TMP/list" | xargs -0 md5sum | LC_ALL=C sort >"$E2E_TMP/expected.txt"
cmp -s "$E2E_TMP/results.txt" "$E2E_TMP/expected.txt" ||
    fail "the tasks' results are not one per step handed over:
$(diff "$E2E_TMP/expected.txt" "$E2E_TMP/results.txt" | head -n 20)"
grep -q 'res_0101.dat' "$E2E_TMP/results.txt" && fail "a step left out has a result"
for ((task = 1; task <= 1000; task += 333)); do
    want=$(sed -n "${task}p" "$E2E_TMP/list")
    [[ $(<"$results/dropvane-${job}_$task.out") == *"  $want" ]] ||
        fail "task $task did not work on step $want"
done
e2e_log "ok: 1000 tasks, one result per step handed over, none for the 10 left out"

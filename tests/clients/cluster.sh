# A single-node Slurm cluster of the test's own: munged, slurmctld and slurmd,
# every file of theirs (key, socket, configuration, state, spool, logs, pid
# files) in one private folder, on ports free at the start. Source it after
# clients_init; cluster_start brings it up, and it is stopped on exit by the
# process ids in its pid files, whatever the test's outcome.

CLUSTER=
CLUSTER_NODE=dvnnode$$

# Two ports nobody listens on now.
_free_ports()
{
    python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s:
    x.bind(("127.0.0.1", 0))
print(*(x.getsockname()[1] for x in s))'
}

_cluster_log_tail()
{
    local log
    for log in "$CLUSTER"/log/*.log "$CLUSTER"/munge/munged.log; do
        [[ -f $log ]] || continue
        e2e_log "--- $log (last lines):"
        tail -n 15 "$log" >&2
    done
}

# cluster_fail TEXT: fails with the daemons' last words.
cluster_fail()
{
    _cluster_log_tail
    fail "$*"
}

_node_idle() { [[ $(sinfo -h -N -n "$CLUSTER_NODE" -o %t 2>/dev/null) == idle ]]; }

cluster_start()
{
    clients_need munged slurmctld slurmd sbatch squeue sinfo python3
    [[ $(id -u) == 0 ]] || fail "the cluster's daemons run as root (slurmd starts the tasks)"
    CLUSTER=$E2E_TMP/cluster
    mkdir -p "$CLUSTER"/{munge,state,spool,log}
    chmod 711 "$CLUSTER" "$CLUSTER/munge"
    trap '_cluster_exit' EXIT

    head -c 1024 /dev/urandom >"$CLUSTER/munge/munge.key"
    chmod 400 "$CLUSTER/munge/munge.key"
    local socket=$CLUSTER/munge/munge.socket
    munged --force --key-file="$CLUSTER/munge/munge.key" --socket="$socket" \
        --pid-file="$CLUSTER/munge/munged.pid" --log-file="$CLUSTER/munge/munged.log" \
        --seed-file="$CLUSTER/munge/munged.seed" || cluster_fail "munged did not start"

    local ports
    read -r -a ports <<<"$(_free_ports)"
    # Many tasks at once, whatever the machine's cores: the tasks are small, and
    # the controller starts a round of them about once a second.
    cat >"$CLUSTER/slurm.conf" <<CONF
ClusterName=dropvane
SlurmctldHost=$(hostname)(127.0.0.1)
SlurmctldPort=${ports[0]}
SlurmdPort=${ports[1]}
AuthType=auth/munge
AuthInfo=socket=$socket
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$CLUSTER/state
SlurmdSpoolDir=$CLUSTER/spool
SlurmctldPidFile=$CLUSTER/slurmctld.pid
SlurmdPidFile=$CLUSTER/slurmd.pid
SlurmctldLogFile=$CLUSTER/log/slurmctld.log
SlurmdLogFile=$CLUSTER/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/builtin
SchedulerParameters=batch_sched_delay=0,default_queue_depth=2000
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
JobCompType=jobcomp/none
MpiDefault=none
ReturnToService=2
MaxArraySize=1001
MinJobAge=2
SlurmdParameters=config_overrides
NodeName=$CLUSTER_NODE NodeHostname=$(hostname) NodeAddr=127.0.0.1 CPUs=64 RealMemory=1000 State=UNKNOWN
PartitionName=dropvane Nodes=$CLUSTER_NODE Default=YES MaxTime=INFINITE State=UP
CONF
    export SLURM_CONF=$CLUSTER/slurm.conf
    slurmctld -f "$SLURM_CONF" || cluster_fail "slurmctld did not start"
    slurmd -f "$SLURM_CONF" -N "$CLUSTER_NODE" || cluster_fail "slurmd did not start"
    local deadline=$(($(_now_us) + 60 * 1000000))
    until _node_idle; do
        (($(_now_us) < deadline)) || cluster_fail "the node is not idle within 60 s"
        sleep 0.1
    done
}

# The processes of this cluster still running: its daemons, and whatever runs
# in or on its folders (slurmstepd, the tasks).
_cluster_processes()
{
    local entry pid cwd
    for entry in /proc/[0-9]*; do
        pid=${entry#/proc/}
        [[ $pid == "$$" || $pid == "$BASHPID" ]] && continue
        cwd=$(readlink "$entry/cwd" 2>/dev/null) || continue
        if [[ $cwd == "$E2E_TMP"* ]] ||
            grep -qzF -- "$CLUSTER" "$entry/cmdline" "$entry/environ" 2>/dev/null; then
            printf '%s\n' "$pid"
        fi
    done
}

_stop_by_pid_file()
{
    local file=$1 pid i
    [[ -f $file ]] || return 0
    pid=$(<"$file")
    [[ $pid =~ ^[0-9]+$ ]] || return 0
    kill -TERM "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 250; i++)); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.02
    done
    kill -KILL "$pid" 2>/dev/null
}

# Stops the cluster: jobs cancelled, then slurmd, slurmctld and munged by their
# pid files; anything of it left over is named and ended by its id, and fails
# the test.
cluster_stop()
{
    [[ -n $CLUSTER && -d $CLUSTER ]] || return 0
    scancel --quiet --user=root 2>/dev/null
    _stop_by_pid_file "$CLUSTER/slurmd.pid"
    _stop_by_pid_file "$CLUSTER/slurmctld.pid"
    _stop_by_pid_file "$CLUSTER/munge/munged.pid"
    local left i
    for ((i = 0; i < 100; i++)); do
        left=$(_cluster_processes)
        [[ -z $left ]] && break
        sleep 0.05
    done
    CLUSTER=
    if [[ -n $left ]]; then
        e2e_log "processes of the cluster left behind: $(ps -o pid=,args= -p "${left//$'\n'/,}")"
        kill -KILL $left 2>/dev/null
        return 1
    fi
    return 0
}

_cluster_exit()
{
    local status=$?
    cluster_stop || { e2e_log "FAIL: the cluster left processes behind"; status=1; }
    (exit "$status")
    _e2e_cleanup
}

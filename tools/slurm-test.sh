#!/usr/bin/env bash
# Runs "ormandel chains" through a real Slurm on this machine and checks that
# the chain folders are byte-identical to the same chains run locally, also
# for a chain that its time limit stops again and again until, resubmitted
# each time, it has finished.
#
# Needs root: it starts munged, slurmctld and slurmd directly (no service
# manager), with a one-node slurm.conf in a temporary folder, talking over
# the loopback interface only, and stops them again on exit. Without root it
# says that it is skipped and exits 0.
#
# Usage: tools/slurm-test.sh [BUILD_DIR]   (default: build; needs bin/ormandel and bin/Tamsell)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)

if [ "$(id -u)" -ne 0 ]; then
  echo "slurm test: skipped (it starts slurmctld, slurmd and munged, which needs root)"
  exit 0
fi
for p in ormandel Tamsell; do
  [ -x "$build/bin/$p" ] || { echo "slurm test: $build/bin/$p is missing; build it first" >&2; exit 1; }
done
bash tools/install-deps.sh --slurm

tmp=$(mktemp -d /tmp/ormandel-slurm.XXXXXX)
chmod 700 "$tmp"
pids=()
stop_daemons() {
  local status=$?
  # Only the daemons this script started, by their process ids.
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  if [ "$status" -ne 0 ]; then
    for log in "$tmp"/*.log; do echo "--- $log"; tail -n 20 "$log"; done >&2
  fi
  rm -rf "$tmp"
  exit "$status"
}
trap stop_daemons EXIT

# munge: a fresh key, its own socket.
dd if=/dev/urandom of="$tmp/munge.key" bs=1024 count=1 status=none
chmod 400 "$tmp/munge.key"
munged --foreground --force --key-file="$tmp/munge.key" --socket="$tmp/munge.socket" \
  --pid-file="$tmp/munged.pid" --log-file="$tmp/munged.log" --seed-file="$tmp/munged.seed" \
  >"$tmp/munged.console.log" 2>&1 &
pids+=($!)

host=$(hostname -s)
mkdir -p "$tmp/state" "$tmp/spool"
cat >"$tmp/slurm.conf" <<CONF
ClusterName=ormandeltest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=16817
SlurmdPort=16818
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$tmp/munge.socket
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$tmp/state
SlurmdSpoolDir=$tmp/spool
SlurmctldPidFile=$tmp/slurmctld.pid
SlurmdPidFile=$tmp/slurmd.pid
SlurmctldLogFile=$tmp/slurmctld.log
SlurmdLogFile=$tmp/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
NodeName=$host NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=test Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$tmp/slurm.conf"

for _ in $(seq 50); do [ -S "$tmp/munge.socket" ] && break; sleep 0.1; done
slurmctld -D -i -f "$SLURM_CONF" >"$tmp/slurmctld.console.log" 2>&1 &
pids+=($!)
slurmd -D -f "$SLURM_CONF" -N "$host" >"$tmp/slurmd.console.log" 2>&1 &
pids+=($!)

state=""
for _ in $(seq 120); do
  state=$(sinfo -h -n "$host" -o %T 2>/dev/null || true)
  [ "$state" = "idle" ] && break
  sleep 0.5
done
[ "$state" = "idle" ] || { echo "slurm test: the node did not come up (state: '$state')" >&2; exit 1; }

# The same small analysis twice: once through Slurm, once locally.
data=engine/driver/testdata/golden
for run in cluster local; do
  mkdir -p "$tmp/$run"
  cp "$data"/data/* "$data/qtl_mh/multAl_in.txt" "$tmp/$run/"
done
"$build/bin/ormandel" chains 3 --slurm --time 5 "$tmp/cluster"
job=$(cat "$tmp/cluster/chains/sbatch.out")
echo "slurm test: submitted job array $job"

for _ in $(seq 600); do
  [ -z "$(squeue -h -j "$job" 2>/dev/null)" ] && break
  sleep 0.5
done
[ -z "$(squeue -h -j "$job" 2>/dev/null)" ] || { echo "slurm test: job $job did not finish" >&2; exit 1; }

"$build/bin/ormandel" chains 3 --jobs 2 "$tmp/local" >/dev/null
for k in 1 2 3; do
  if ! diff -r "$tmp/cluster/chains/chain_$k" "$tmp/local/chains/chain_$k"; then
    echo "slurm test: chain $k differs between Slurm and the local run" >&2
    cat "$tmp/cluster/chains"/slurm-*.out >&2 || true
    exit 1
  fi
done
echo "slurm test: 3 chains through Slurm are byte-identical to the local run"

# A chain longer than its one-minute time limit: Slurm signals it before the
# limit, the engine saves its state and stops, and each new submission of the
# unfinished chain resumes it, until it has finished. Its results must be
# those of the same chain run locally without a stop (the local run uses the
# other core meanwhile). About a minute and a half of sampling on an idle
# machine: Slurm signals a one-minute job at the latest 60 seconds after its
# start, often much earlier (it looks at time limits every 30 seconds), so
# the first job never finishes the chain, and three or four jobs do.
for run in long-cluster long-local; do
  mkdir -p "$tmp/$run"
  cp "$data"/data/* "$tmp/$run/"
  sed -e 's/^\(Number_of_burnIn_iterations *\).*/\1 5000/' \
    -e 's/^\(Number_of_total_iterations *\).*/\1 6000000/' \
    -e 's/^\(Number_Of_iterations_per_Save *\).*/\1 500/' \
    "$data/qtl_mh/multAl_in.txt" >"$tmp/$run/multAl_in.txt"
done
"$build/bin/ormandel" chains 1 --checkpoint-every 100000 "$tmp/long-local" >"$tmp/long-local.log" 2>&1 &
local_run=$!
pids+=("$local_run")  # stopped with the daemons should the test end early
rounds=0
while :; do
  out=$("$build/bin/ormandel" chains 1 --slurm --time 1 --checkpoint-every 100000 "$tmp/long-cluster")
  echo "slurm test: $out"
  case "$out" in *"have finished"*) break ;; esac
  rounds=$((rounds + 1))
  # Each job runs at most a minute; on a busy machine a job gets little done.
  [ "$rounds" -le 30 ] || { echo "slurm test: the long chain did not finish in 30 jobs" >&2; exit 1; }
  job=$(cat "$tmp/long-cluster/chains/sbatch.out")
  grep -q '^#SBATCH --signal=B:TERM@30$' "$tmp/long-cluster/chains/chains.sbatch"
  for _ in $(seq 600); do
    [ -z "$(squeue -h -j "$job" 2>/dev/null)" ] && break
    sleep 0.5
  done
  [ -z "$(squeue -h -j "$job" 2>/dev/null)" ] || { echo "slurm test: job $job did not end" >&2; exit 1; }
done
wait "$local_run" || { cat "$tmp/long-local.log" >&2; exit 1; }
[ "$rounds" -ge 2 ] || { echo "slurm test: the long chain was never stopped by its time limit" >&2; exit 1; }
if ! diff -r -x console.txt "$tmp/long-cluster/chains/chain_1" "$tmp/long-local/chains/chain_1"; then
  echo "slurm test: the long chain stopped and resumed by Slurm differs from the local run" >&2
  cat "$tmp/long-cluster/chains"/slurm-*.out >&2 || true
  exit 1
fi
echo "slurm test: passed (a chain stopped by its time limit $((rounds - 1)) time(s) and resumed is byte-identical too)"

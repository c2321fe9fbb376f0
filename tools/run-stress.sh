#!/bin/sh
# The tests labelled "stress" (those that start processes, signal them, feed pipes or wait
# on the clock), each run until it fails or REPEAT times, pinned to two cores that busy
# loops keep loaded as well: a wait that holds only on an idle machine shows here.
#   run-stress.sh BUILD [REPEAT] [CORES] [LOOPS]
set -eu
build=$1
repeat=${2:-30}
cores=${3:-0,1}
loops=${4:-2}

busy=
stop_load() {
  for pid in $busy; do kill "$pid" 2>/dev/null || true; done
  for pid in $busy; do wait "$pid" 2>/dev/null || true; done
}
trap stop_load EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
n=0
while [ "$n" -lt "$loops" ]; do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  busy="$busy $!"
  n=$((n + 1))
done
echo "stress: label stress, until-fail:$repeat, cores $cores, $loops busy loops on them"
taskset -c "$cores" ctest --test-dir "$build" -L stress --repeat until-fail:"$repeat" \
  --no-tests=error -j 4 --output-on-failure

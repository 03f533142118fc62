#!/usr/bin/env bash
# The sync's model test run long: random sequences with a random seed (or the one given), until
# MINUTES have passed. A failing sequence prints as its steps, with the seed to run it again.
#
#     tests/longrun/sync_model.sh [--build DIR] [--minutes N] [--seed S]
set -euo pipefail
build=build
minutes=30
seed=""
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build=$2; shift 2 ;;
    --minutes) minutes=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--minutes N] [--seed S]" >&2; exit 2 ;;
    esac
done
binary=$build/tests/sync/sync_model_tests
[ -x "$binary" ] || { echo "$binary is not built (./test.sh builds it)" >&2; exit 2; }
# The desktops' folders in memory where there is room: the file system's syncs cost the most.
[ -w /dev/shm ] && export TMPDIR=/dev/shm
end=$(( $(date +%s) + minutes * 60 ))
rounds=0
tests=0
while [ "$(date +%s)" -lt "$end" ]; do
    run_seed=${seed:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
    echo "seed $run_seed"
    RC_PARAMS="seed=$run_seed max_success=1000" "$binary" \
        --gtest_filter='SyncModel.*' --gtest_brief=1 || {
        echo "failed with seed $run_seed after $rounds rounds ($tests sequences) that passed"
        exit 1
    }
    rounds=$((rounds + 1))
    tests=$((tests + 1000))
    [ -n "$seed" ] && break
done
echo "passed: $rounds rounds of 1000 sequences each ($tests sequences) in $minutes minutes"

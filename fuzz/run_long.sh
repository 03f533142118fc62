#!/usr/bin/env bash
# Long fuzz run of every target: ./fuzz/run_long.sh [seconds per target, default 1800].
# Crashes are written to build/fuzz/ as crash-* files; replay one with build/fuzz/fuzz_<target> <file>.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1800}
CXX=clang++ cmake -S fuzz -B build/fuzz >/dev/null
cmake --build build/fuzz -j"$(nproc)"
status=0
for target in linefile records sorting alarmcheck inputchecks replay icalimport davxml uidfile; do
    mkdir -p "build/fuzz/corpus/$target"
    echo "== fuzz_$target for ${seconds}s"
    build/fuzz/fuzz_$target -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -jobs="$(nproc)" -workers="$(nproc)" \
        -artifact_prefix=build/fuzz/ "build/fuzz/corpus/$target" "fuzz/corpus/$target" \
        >"build/fuzz/$target.log" 2>&1 || status=1
    grep -E "^#[0-9]+ *DONE|ERROR" "build/fuzz/$target.log" fuzz-*.log 2>/dev/null | tail -n 3 || true
done
rm -f fuzz-*.log
exit $status

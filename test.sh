#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $PACKAGES_BUILD $PACKAGES_DISPLAY $PACKAGES_TEST

cmake -S . -B build -DPLANWACHT_BUILD_TESTS=ON -DPLANWACHT_BUILD_BENCH=ON
cmake --build build -j"$(nproc)"
cd build
ctest --output-on-failure -j"$(nproc)" "$@"

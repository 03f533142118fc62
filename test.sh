#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit, widget and
# whole-program tests, the Debian package's checks, then a short run of the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $PACKAGES_BUILD $PACKAGES_DISPLAY $PACKAGES_TEST $PACKAGES_PACKAGE

cmake -S . -B build -DPLANWACHT_BUILD_TESTS=ON -DPLANWACHT_BUILD_BENCH=ON
cmake --build build -j"$(nproc)"
status=0
(cd build && ctest --output-on-failure -j"$(nproc)" "$@") || status=1

# The Debian package of this build: made, checked, installed (as root), started and removed.
echo "Package step:"
packaging/check_package.sh build || { status=1; echo "Package step failed"; }

# The fuzz targets are a project of their own, built with clang and the sanitizers.
CXX=clang++ cmake -S fuzz -B build/fuzz >/dev/null
cmake --build build/fuzz -j"$(nproc)"
(cd build/fuzz && ctest --output-on-failure -j"$(nproc)") || status=1
exit $status

#!/usr/bin/env bash
# Installs what is missing, builds the three programs and starts Planwacht. Without a display it
# starts Planwacht on a virtual one and saves a screenshot to build/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $PACKAGES_BUILD $PACKAGES_DISPLAY

cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target Planwacht Belmelder PlanwachtBackup

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec build/bin/Planwacht "$@"
fi

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
fi

# No display: a virtual screen with a window manager whose dock holds the tray icon. Every
# process started here is stopped on every way out, also when a step before fails.
xvfb="" jwm="" planwacht=""
stop_all() {
    local pid
    for pid in $planwacht $jwm $xvfb; do
        kill "$pid" 2>/dev/null || true
    done
}
trap stop_all EXIT
trap 'exit 130' INT TERM
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>build/.xvfb-display 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s build/.xvfb-display ] && break; sleep 0.1; done
export DISPLAY=":$(cat build/.xvfb-display)"
echo "No display found: Planwacht runs on the virtual display $DISPLAY (Xvfb)."
jwm >/dev/null 2>&1 &
jwm=$!
sleep 1
build/bin/Planwacht "$@" &
planwacht=$!
sleep 3
import -display "$DISPLAY" -window root build/screenshot.png
echo "Screenshot of the screen after start-up: build/screenshot.png"
echo "Planwacht keeps running on $DISPLAY; press Ctrl+C to stop it."
wait $planwacht

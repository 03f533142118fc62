#!/usr/bin/env bash
# Installs what is missing, builds the three programs and starts Planwacht from a program folder
# of its own outside the build tree (~/Planwacht, or the folder PLANWACHT_DIR names): the data
# files lie beside the programs there, so cleaning or making anew the build folder never takes
# them along. Without a display it starts Planwacht on a virtual one and saves a screenshot to
# build/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $PACKAGES_BUILD $PACKAGES_DISPLAY

cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target Planwacht Belmelder PlanwachtBackup

# The program folder gets the programs and their documents anew, never a data file. A program
# running from there goes on: its file is replaced, not written into.
run_dir=${PLANWACHT_DIR:-$HOME/Planwacht}
mkdir -p "$run_dir"
is_data() {
    case "$1" in
    *.dat | *.ini | *.tmp | *.bak | *.lock) return 0 ;;
    esac
    return 1
}
for item in build/bin/*; do
    is_data "$(basename "$item")" || cp -R --remove-destination "$item" "$run_dir/"
done

# An earlier run.sh kept the data in build/bin. The first start in the new folder takes them
# along as an installed Planwacht takes along what was kept beside it: the data files, the
# settings, a waiting alarm and the backup files are copied, never removed, and that is said once.
has_data() {
    [ -e "$1/Planwacht.dat" ] || [ -e "$1/Planwacht_Herhaald.dat" ] ||
        [ -e "$1/Planwacht_Verjaardagen.dat" ]
}
if ! has_data "$run_dir" && has_data build/bin; then
    copied=()
    for item in build/bin/*; do
        name=$(basename "$item")
        case "$name" in *.lock) continue ;; esac
        if is_data "$name" && [ ! -e "$run_dir/$name" ] && cp -p "$item" "$run_dir/$name"; then
            copied+=("$name")
        fi
    done
    echo "Planwacht now runs from $run_dir and keeps its data files there. Those in build/bin" \
        "were copied there (${copied[*]}); they stay in build/bin, where nothing uses them."
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$run_dir/Planwacht" "$@"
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
"$run_dir/Planwacht" "$@" &
planwacht=$!
sleep 3
import -display "$DISPLAY" -window root build/screenshot.png
echo "Screenshot of the screen after start-up: build/screenshot.png"
echo "Planwacht keeps running on $DISPLAY; press Ctrl+C to stop it."
wait $planwacht

#!/usr/bin/env bash
# The package step of test.sh: makes the Debian package of a finished build, checks it with
# lintian, appstreamcli and desktop-file-validate, installs it with apt-get (as root; otherwise
# it is unpacked into a scratch folder), starts the installed Planwacht and looks at its window,
# then removes the package and checks that nothing of it is left behind.
#
#     packaging/check_package.sh BUILD_DIR
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
apt_get() {
    # Another apt-get on the machine (a developer's test run) may hold the lock for a while.
    DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=600 "$@"
}

cd "$build"
rm -f planwacht_*.deb
cpack -G DEB >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; exit 1; }
deb=$(echo "$build"/planwacht_*.deb)
echo "Package $(basename "$deb"): $(stat -c %s "$deb") bytes," \
    "installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"

# Errors and warnings fail the step. Left as they are (info and pedantic tags only): the
# manual and the page files with their pictures lie in /usr/lib/planwacht beside the programs,
# which look for them there; the programs are linked without -z now and stripped by CPack,
# which keeps the .comment section.
lintian_status=0
lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 || lintian_status=$?
grep -v "running with root privileges" "$scratch/lintian.log" || true
[ $lintian_status -eq 0 ] || { echo "lintian reports errors or warnings"; exit 1; }
echo "lintian: no errors, no warnings"

unpacked="$scratch/unpacked"
dpkg-deb -x "$deb" "$unpacked"
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
for entry in "$unpacked"/usr/share/applications/*.desktop; do
    # Its warnings count as much as its errors.
    out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ] ||
        { echo "desktop-file-validate $(basename "$entry"):"; echo "$out"; exit 1; }
done
echo "desktop-file-validate: $(cd "$unpacked/usr/share/applications" && echo *.desktop) valid"
for program in Planwacht Belmelder PlanwachtBackup; do
    file -L "$unpacked/usr/lib/planwacht/$program" | grep -q ", stripped" ||
        { echo "$program is not stripped"; exit 1; }
done

check_installed() {
    PYTHONDONTWRITEBYTECODE=1 python3 "$source_dir/tests/e2e/package_e2e.py" --root "$1"
}
if [ "$(id -u)" -ne 0 ]; then
    echo "Not root: the package is not installed into this machine and not removed again" \
        "(apt-get needs root); the unpacked package is checked in a scratch folder instead."
    check_installed "$unpacked"
    exit 0
fi
if dpkg-query -W -f='${Status}' planwacht 2>/dev/null | grep -q "ok installed"; then
    echo "planwacht is installed on this machine already: install and removal are not checked," \
        "so as not to take it away; the unpacked package is checked in a scratch folder instead."
    check_installed "$unpacked"
    exit 0
fi

# The folders the package puts files in, as they are without it (caches that the menu and
# icon triggers keep up to date are not the package's own).
folders=(/usr/bin /usr/lib/planwacht /usr/share/applications /usr/share/doc/planwacht
    /usr/share/icons/hicolor /usr/share/man/man1 /usr/share/metainfo)
snapshot() {
    for folder in "${folders[@]}"; do
        [ -e "$folder" ] && find "$folder"
    done | grep -v '\.cache$' | sort
}
snapshot >"$scratch/before"

apt_get install --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1 ||
    { cat "$scratch/apt.log"; exit 1; }
echo "Installed with apt-get: $(dpkg-query -W -f='${Package} ${Version}' planwacht)"
status=0
check_installed / || status=1
apt_get purge planwacht >"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log"; exit 1; }

snapshot >"$scratch/after"
if ! diff "$scratch/before" "$scratch/after"; then
    echo "Removing the package left the differences above"
    status=1
fi
if compgen -G "/var/lib/dpkg/info/planwacht.*" >/dev/null; then
    echo "dpkg still keeps files of planwacht: $(echo /var/lib/dpkg/info/planwacht.*)"
    status=1
fi
[ $status -eq 0 ] && echo "Removed with apt-get purge: nothing of the package is left behind."
exit $status

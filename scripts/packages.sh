# Debian packages the build, the programs and the tests need, and a function that installs the
# missing ones. Sourced by run.sh and test.sh.

PACKAGES_BUILD="cmake make g++ pkg-config qt6-base-dev qt6-multimedia-dev libgl-dev qt6-translations-l10n libqt6svg6 librsvg2-bin libical-dev libxcb1-dev"
# The calendar sync keeps its password in the desktop's keyring through QtKeychain.
PACKAGES_BUILD="$PACKAGES_BUILD qtkeychain-qt6-dev"
# A virtual display with a window manager whose dock is also the system tray, and fonts for it.
PACKAGES_DISPLAY="xvfb xauth jwm fonts-dejavu-core imagemagick x11-utils"
PACKAGES_TEST="libgtest-dev libgmock-dev libbenchmark-dev xdotool x11-apps faketime python3 clang libclang-rt-dev libglib2.0-bin desktop-file-utils weston xwayland khal python3-icalendar"
# A sound server of the tests' own with a sink that plays into nothing, its recorder (parec)
# and sox to measure what was recorded (sox also makes resources/sound/chime.wav).
PACKAGES_TEST="$PACKAGES_TEST pulseaudio pulseaudio-utils sox"
# Reading the windows as a screen reader does: a session bus of the test's own (dbus-daemon),
# the accessibility bus's launcher, and AT-SPI for Debian's python.
PACKAGES_TEST="$PACKAGES_TEST dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0"
# The calendar sync's tests: private calendar servers (Radicale, Xandikos) with a certificate
# made at test time, python3-caldav as the phone, and gnome-keyring on a private session bus.
PACKAGES_TEST="$PACKAGES_TEST radicale xandikos python3-caldav openssl gnome-keyring"
# The sync tested as a model: RapidCheck, random sequences of changes and failures.
PACKAGES_TEST="$PACKAGES_TEST librapidcheck-dev"
# Another real client of the calendar: vdirsyncer, whose files khal (above) reads.
PACKAGES_TEST="$PACKAGES_TEST vdirsyncer"
# The clock's tests: the rules of Europe/Amsterdam's summer time (tzdata); a private system bus
# (dbus-daemon) with a stand-in login manager under Debian's python (python3-gi), as above.
PACKAGES_TEST="$PACKAGES_TEST tzdata"
# Building and checking the Debian package (the package step of test.sh).
PACKAGES_PACKAGE="dpkg-dev file lintian appstream"

ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

#!/usr/bin/env bash
# Installs the built Debian package with apt, starts the installed program under Xvfb,
# checks that its window maps with the WM_CLASS its desktop entry names, closes the window as a
# window manager would, and removes the package again, also when a step fails.
# Usage: debian-package.sh PACKAGE.deb CLOSE-WINDOW-PROGRAM APPSTREAM-ID
set -euo pipefail

deb=$(realpath "$1")
close_window=$2
appstream_id=$3
caption='Калькулятор щитов'

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: installing the package with apt-get needs root; this test runs as $(id -un)."
    exit 77
fi

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

apt_get() {
    DEBIAN_FRONTEND=noninteractive timeout 300 apt-get -q -o DPkg::Lock::Timeout=120 "$@"
}

installed() {
    [ "$(dpkg-query -W -f='${db:Status-Status}' signcalc 2>/dev/null)" = installed ]
}

# One system, one signcalc package: another build tree's run of this test waits for this one.
lock_dir=/run/lock
[ -d "$lock_dir" ] || lock_dir=/tmp
exec 9>"$lock_dir/signcalc-package-test.lock"
flock -w 900 9 || fail "another run of this test held $lock_dir/signcalc-package-test.lock for 15 min"

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    local status=$?
    set +e
    [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    if installed; then
        echo "== Removing the package"
        apt_get remove -y signcalc
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

dpkg-deb --info "$deb"
depends=$(dpkg-deb --field "$deb" Depends)
[[ $depends == *libqt6widgets6* ]] || fail "Depends does not name Qt's widgets library: '$depends'"
[[ $(dpkg-deb --field "$deb" Recommends) == *fonts-wine* ]] || fail "Recommends does not name fonts-wine"

# A package left installed by an interrupted run would hide this build's files.
if installed; then
    echo "== Removing a signcalc package installed before this test"
    apt_get remove -y signcalc
fi

echo "== Installing $deb"
apt_get install -y "$deb"
installed || fail "dpkg does not list signcalc as installed"
desktop=/usr/share/applications/signcalc.desktop
metainfo=/usr/share/metainfo/$appstream_id.metainfo.xml
for file in /usr/bin/signcalc "$desktop" /usr/share/icons/hicolor/scalable/apps/signcalc.svg \
    "$metainfo" /usr/share/doc/signcalc/copyright /usr/share/doc/signcalc/changelog.gz \
    /usr/share/man/man1/signcalc.1.gz; do
    [ -f "$file" ] || fail "the package did not install $file"
done
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
wm_class_entry=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wm_class_entry" ] || fail "$desktop has no StartupWMClass"

echo "== Starting Xvfb"
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/displayfd" 2>"$work/xvfb.log" 9>&- &
xvfb_pid=$!
display=
read -r -t 30 display <"$work/displayfd" || true
[ -n "$display" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start within 30 s"; }
export DISPLAY=:$display
echo "Xvfb is display $DISPLAY"

mkdir -m 700 "$work/xdg"

# Starts the program by PATH, waits for its window to map, checks the window's WM_CLASS against
# the desktop entry and closes the window as a window manager's close button would.
run_and_close() {
    local path=$1 window wm_class status=0
    echo "== Starting $path"
    env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/xdg" LC_ALL=C.UTF-8 \
        timeout 60 "$path" >"$work/program.log" 2>&1 9>&- &
    program_pid=$!

    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n 1) || true
    if [ -z "$window" ]; then
        cat "$work/program.log" >&2
        fail "no window titled «$caption» was mapped within 30 s"
    fi
    echo "The window $window is mapped"

    wm_class=$(xprop -id "$window" WM_CLASS)
    echo "$wm_class"
    # WM_CLASS holds the instance (the name the program was called by) and the class, which the
    # desktop matches against StartupWMClass: the installed program's name however it was called.
    [[ $wm_class == "WM_CLASS(STRING) = \"$(basename "$path")\", \"$wm_class_entry\"" ]] ||
        fail "WM_CLASS does not end in the desktop entry's StartupWMClass=$wm_class_entry"
    xprop -id "$window" WM_PROTOCOLS | grep -q WM_DELETE_WINDOW ||
        fail "the window does not accept WM_DELETE_WINDOW"

    echo "Closing the window"
    "$close_window" "$window"
    wait "$program_pid" || status=$?
    program_pid=
    if [ "$status" -ne 0 ]; then
        cat "$work/program.log" >&2
        fail "the program exited with status $status after its window was closed"
    fi
}

run_and_close /usr/bin/signcalc
# Called through a link of another name, as a shortcut of the user's may call it.
ln -s /usr/bin/signcalc "$work/shop-calculator"
run_and_close "$work/shop-calculator"

echo "== Removing the package"
apt_get remove -y signcalc
! installed || fail "signcalc is still installed after apt-get remove"
[ ! -e /usr/bin/signcalc ] || fail "/usr/bin/signcalc is still there after apt-get remove"
echo "The package installs, starts, closes and is removed."

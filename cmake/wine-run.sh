#!/usr/bin/env bash
# The Windows build's emulator (CMAKE_CROSSCOMPILING_EMULATOR): runs a Windows program under Wine
# in a prefix of the build's own, and exits with its exit code.
#
#   wine-run.sh STATE PROGRAM.exe [ARGS...]
#       a console program, with no display: many may run at once.
#   wine-run.sh STATE --desktop [--screenshot FILE.png] PROGRAM.exe [ARGS...]
#       a program with windows, alone on a Wine virtual desktop (1024×768, Wine's own window
#       frames, no window manager needed) on an Xvfb of its own; afterwards every Wine process of
#       that prefix is ended. With --screenshot, when the program prints a line
#       SIGNCALC-SCREENSHOT, the desktop is photographed and cropped to what is not desktop.
#
# STATE (the build's wine/ folder) holds one prefix for each kind. A prefix is made once: Wine's
# own fonts copied in (Debian's Wine does not find them otherwise, and Tahoma would silently fall
# back), the crash dialog off (a crash fails the run instead of hanging it), no Mono or Gecko
# installer, no menu entries. Every Wine call is bounded by `timeout`; WINE_RUN_TIMEOUT (600 s)
# bounds the program.
set -euo pipefail

# Every Wine process runs without the kernel's address randomisation (it passes to the processes
# Wine starts). Debian's Wine runs without its preloader, which would hold the fixed addresses Wine
# maps in every process before anything else can take them: with randomisation, about one start in
# tens of thousands found the page of its shared user data taken ("failed to map the shared user
# data") and the process did not start, a test program before its first line of output or a
# program a test started. Where the system refuses (a sandbox that forbids personality()), as before.
if [ -z "${SIGNCALC_WINE_FIXED:-}" ] && setarch "$(uname -m)" -R true 2>/dev/null; then
    export SIGNCALC_WINE_FIXED=1
    exec setarch "$(uname -m)" -R "$0" "$@"
fi

state=$(realpath -m "$1")
shift
desktop=false
screenshot=
if [ "${1:-}" = --desktop ]; then
    desktop=true
    shift
    if [ "${1:-}" = --screenshot ]; then
        screenshot=$(realpath -m "$2")
        shift 2
    fi
fi

export WINEDEBUG=${SIGNCALC_WINEDEBUG:--all} # the channels to show, to find why a run failed
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64
unset WINELOADER WINESERVER
if $desktop; then
    export WINEPREFIX=$state/desktop
else
    export WINEPREFIX=$state/console
    unset DISPLAY WAYLAND_DISPLAY
fi
mkdir -p "$state"

xvfb_pid=
stop_display() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    fi
}
trap stop_display EXIT

# An Xvfb that picks a free display number itself and says which.
start_display() {
    local fifo=$state/displayfd.$$
    rm -f "$fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" 9>&- \
        </dev/null >"$state/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local number=
    read -r -t 30 number <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$number" ]; then
        echo "wine-run: Xvfb did not start; see $state/xvfb.log" >&2
        exit 1
    fi
    export DISPLAY=:$number
}

make_prefix() {
    [ -f "$WINEPREFIX/.signcalc-ready" ] && return
    echo "wine-run: making the Wine prefix $WINEPREFIX" >&2
    rm -rf "$WINEPREFIX"
    timeout -k 10 300 wineboot --init >/dev/null 2>&1
    timeout -k 10 120 wineserver --wait
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    local add=(timeout -k 10 60 wine reg add)
    "${add[@]}" 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
    if $desktop; then
        "${add[@]}" 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
        "${add[@]}" 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null
    fi
    timeout -k 10 120 wineserver --wait
    touch "$WINEPREFIX/.signcalc-ready"
}

# One maker of each prefix at a time; the lock is not passed on to Wine's lasting processes.
exec 9>"$WINEPREFIX.lock"
flock -w 600 9
$desktop && start_display
(make_prefix) 9>&-

# The console prefix's programs share one Wine server, which stays while any of them runs: a
# server that ends by itself a few seconds after its last program ended may still be ending when
# the next program starts, which then cannot connect to it ("a wine server seems to be running,
# but I cannot connect to it"). Each program holds the users' lock shared; the one that finds
# itself last, with the lock held alone, ends the server and waits for it to have gone before a
# new program may start.
if ! $desktop; then
    exec 8>"$WINEPREFIX.users"
    flock -w 600 -s 8
    flock -u 9
    timeout -k 10 60 wineserver -p 8>&- 9>&- || true # returns at once when the server runs
fi
end_server() {
    if ! $desktop && flock -n -x 8; then
        timeout -k 5 30 wineserver --kill >/dev/null 2>&1 || true
        timeout -k 5 30 wineserver --wait >/dev/null 2>&1 || true
    fi
}

status=0
if [ -n "$screenshot" ]; then
    mkdir -p "$(dirname "$screenshot")"
    set +e
    timeout -k 10 "${WINE_RUN_TIMEOUT:-600}" wine "$@" 8>&- 9>&- | while IFS= read -r line; do
        printf '%s\n' "$line"
        if [ "${line%$'\r'}" = SIGNCALC-SCREENSHOT ]; then
            import -window root "$state/desktop.png"
            convert "$state/desktop.png" -trim +repage "$screenshot"
            echo "wine-run: took $screenshot" >&2
        fi
    done
    status=${PIPESTATUS[0]}
    set -e
else
    timeout -k 10 "${WINE_RUN_TIMEOUT:-600}" wine "$@" 8>&- 9>&- || status=$?
fi

# A failure names its status: a program that fails before it writes anything leaves no other trace.
[ "$status" -eq 0 ] || echo "wine-run: $(basename "$1") exited with status $status" >&2

if $desktop; then # the virtual desktop and anything left on it go with the display
    timeout -k 5 30 wineserver --kill >/dev/null 2>&1 || true
    timeout -k 5 30 wineserver --wait >/dev/null 2>&1 || true
fi
end_server
exit "$status"

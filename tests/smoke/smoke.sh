#!/usr/bin/env bash
# The real window under Xvfb: the picture the X server shows, a key typed with xdotool, and
# the shutdown on SIGTERM. Usage: smoke.sh <zen_smoke> <xwd_pixel>
set -euo pipefail
smoke=$1
xwdpixel=$2

fail() {
    echo "SMOKE FAILED: $*" >&2
    if [[ -s ${work:-}/out ]]; then
        echo "--- program output ---" >&2
        cat "$work/out" >&2
    fi
    exit 1
}

# Without the X tools this test must not pass quietly: CI installs them (scripts/setup.sh).
for tool in Xvfb xdotool xwd; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done

work=$(mktemp -d)
xvfb=
program=
cleanup() {
    [[ -n $program ]] && kill -KILL "$program" 2>/dev/null || true
    [[ -n $xvfb ]] && kill -TERM "$xvfb" 2>/dev/null || true
    [[ -n $xvfb ]] && wait "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# waitfor <seconds> <command...>: retries the command every 0.1 s.
waitfor() {
    local tries=$(($1 * 10))
    shift
    while ((tries-- > 0)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# The server picks a free display itself, so parallel runs never collide.
Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
waitfor 10 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

# Under the sanitizers, memory errors still abort the run; leaks are not checked here, since
# the system's X, GL and D-Bus libraries keep allocations to the end and SDL unloads some of
# them before the check could name them. The unit tests check our own code for leaks.
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" "$smoke" >"$work/out" 2>&1 &
program=$!
waitfor 10 grep -qx ready "$work/out" || fail "the window never presented a frame"
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Zentharo smoke$' | head -n1) ||
    fail "the window never mapped"
[[ -n $window ]] || fail "the window never mapped"

# The window is 800×600, borderless and centred on the 1024×768 screen: its top-left pixel
# is at (112, 84). Each quadrant shows its colour through the inverting ramp; outside the
# window the black root shows.
check_pixels() {
    xwd -root -silent >"$work/screen.xwd" || return 1
    local expected actual
    local tl='55 155 225' tr='225 55 155' bl='155 225 55' br='5 5 5' none='0 0 0'
    expected=$(printf '%s\n' "$tl" "$tl" "$tr" "$tr" "$bl" "$bl" "$br" "$br" "$none" "$none" "$none" "$none")
    actual=$("$xwdpixel" "$work/screen.xwd" 112 84 511 383 512 84 911 383 112 384 511 683 512 384 911 683 \
        111 84 912 683 112 83 911 684) || return 1
    echo "$actual" >"$work/pixels"
    [[ $actual == "$expected" ]]
}
waitfor 5 check_pixels ||
    fail "the screen does not show the picture; got: $(tr '\n' ',' <"$work/pixels" 2>/dev/null)"

# Held long enough for a tick to sample it: the game's input is sampled, never latched.
xdotool windowfocus "$window" 2>/dev/null || true
xdotool keydown a
sleep 0.3
xdotool keyup a
waitfor 5 grep -qx "keydown 65" "$work/out" || fail "no key-down event for A"
waitfor 5 grep -qx "scan 30 A" "$work/out" || fail "the key state never showed A (scan code 30)"

kill -TERM "$program"
status=0
wait "$program" || status=$?
program=
((status == 0)) || fail "the program ended with status $status"
grep -qx destroyed "$work/out" || fail "SIGTERM did not end the program through its shutdown"
echo "smoke: picture, key A (event 65, scan code 30) and shutdown seen"

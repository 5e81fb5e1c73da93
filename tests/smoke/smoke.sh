#!/usr/bin/env bash
# The real window under Xvfb: the picture the X server shows (centred window, then full screen
# letterboxed) through both ways of presenting, a key and the mouse driven with xdotool, and the
# shutdown on SIGTERM, on SIGINT and on a close of the window.
# Usage: smoke.sh <zen_smoke> <xwd_pixel>
set -euo pipefail
smoke=$1
xwdpixel=$2

source "$(dirname "$0")/xvfb_harness.sh"
need_tools Xvfb xdotool xwd

# start_program [args...]: runs it and waits until its window is mapped and showing frames.
# Under the sanitizers, memory errors still abort the run; leaks are not checked here, since
# the system's X, GL and D-Bus libraries keep allocations to the end and SDL unloads some of
# them before the check could name them. The unit tests check our own code for leaks.
# A background job of a script starts with SIGINT ignored, which SDL respects; the test wants
# it as a terminal would deliver it.
start_program() {
    ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" env --default-signal=INT "$smoke" "$@" \
        >"$work/out" 2>&1 &
    program=$!
    waitfor 60 grep -qx ready "$work/out" || fail "the window never presented a frame"
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Zentharo smoke$' | head -n1) ||
        fail "the window never mapped"
    [[ -n $window ]] || fail "the window never mapped"
}

# stop_program <TERM|INT|CLOSE>: SIGTERM, SIGINT and the close a window manager's button asks
# for must each end the program through its normal shutdown.
stop_program() {
    local how=SIG$1
    if [[ $1 == CLOSE ]]; then
        how="the window's close"
        python3 "$(dirname "$0")/close_window.py" "$window" || fail "the close could not be sent"
    else
        kill "-$1" "$program"
    fi
    waitfor 60 program_ended || fail "$how did not end the program within 60 s"
    local status=0
    wait "$program" || status=$?
    program=
    ((status == 0)) || fail "the program ended with status $status on $how"
    grep -qx destroyed "$work/out" || fail "$how did not end the program through its shutdown"
}

# expect_pixels <expected lines> <x y...>: the X server's screen shows these colours there.
screen_shows() {
    local expected=$1
    shift
    pixels "$@" >"$work/pixels" || return 1
    [[ $(cat "$work/pixels") == "$expected" ]]
}
expect_pixels() {
    waitfor 20 screen_shows "$@" || fail "the screen does not show the picture; got: $(tr '\n' ',' <"$work/pixels")"
}

# The quadrants of the picture as the inverting ramp shows them, and the black background.
inverted() {
    tl='55 155 225' tr='225 55 155' bl='155 225 55' br='5 5 5' none='0 0 0'
}
inverted

# The way of presenting is chosen once and said once on stderr, never in the game's log.
expect_one_present_line() {
    local lines
    lines=$(grep -c '^present: ' "$work/out" || true)
    ((lines == 1)) || fail "expected one 'present:' line on stderr, got $lines"
}

# A borderless 800×600 window centred on a 1024×768 screen: its top-left pixel is (112, 84).
expect_window_picture() {
    expect_pixels "$(printf '%s\n' "$tl" "$tl" "$tr" "$tr" "$bl" "$bl" "$br" "$br" "$none" "$none" "$none" "$none")" \
        112 84 511 383 512 84 911 383 112 384 511 683 512 384 911 683 111 84 912 683 112 83 911 684
}

# Full screen on a 1280×800 desktop: the frame scaled by 4/3 to 1067×800, centred between
# black bars at the sides. Quadrant centres are checked, clear of the filtered edges. The
# plain ramp shows the colours as drawn, the top-right one opaque although its alpha is 0.
expect_fullscreen_picture() {
    tl='200 100 30' tr='30 200 100' bl='100 30 200' br='250 250 250'
    expect_pixels "$(printf '%s\n' "$tl" "$tr" "$bl" "$br" "$none" "$none")" \
        373 200 907 200 373 600 907 600 20 400 1260 400
    inverted
}

# The pixels of an xwd dump, its header and colour map left out: xwd leaves the pad byte of each
# colour map entry as it finds it, so two dumps of one screen may differ there.
xwd_image() {
    python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read()
header, colors = struct.unpack(">I", data[0:4])[0], struct.unpack(">I", data[76:80])[0]
sys.stdout.buffer.write(data[header + 12 * colors:])' "$1"
}

# Both ways of presenting show the same picture: the window pixel for pixel, full screen at the
# quadrant centres (the two filters may differ at the edges they blur).
start_xvfb 1024x768
for path in framebuffer accelerated; do
    export ZEN_PRESENT=$path
    start_program
    expect_window_picture
    expect_one_present_line
    xwd -root -silent >"$work/window-$path.xwd" || fail "xwd failed"
    stop_program TERM
done
cmp -s <(xwd_image "$work/window-framebuffer.xwd") <(xwd_image "$work/window-accelerated.xwd") ||
    fail "the framebuffer and the accelerated renderer show different windows"
stop_xvfb
start_xvfb 1280x800
for path in framebuffer accelerated; do
    export ZEN_PRESENT=$path
    start_program --fullscreen --plain
    expect_fullscreen_picture
    stop_program INT
done
stop_xvfb
unset ZEN_PRESENT

# The choice the program makes by itself, with the input checks.
start_xvfb 1024x768
start_program
expect_window_picture
expect_one_present_line

# Held until a tick has sampled it: the game's input is sampled, never latched.
xdotool windowfocus "$window" 2>/dev/null || true
xdotool keydown a
waitfor 20 grep -qx "scan 30 A" "$work/out" || fail "the key state never showed A (scan code 30)"
xdotool keyup a
waitfor 20 grep -qx "keydown 65" "$work/out" || fail "no key-down event for A"

# Mouse: relative motion reaches the game unscaled, buttons renumbered (SDL's right button is
# the game's 1). A move made before the grab has settled may only place the pointer, so small
# nudges go first until one arrives, and the motion is measured from where it then rests.
last_motion() { grep '^motion ' "$work/out" | tail -n1 | cut -d' ' -f2- || true; }
nudge() {
    xdotool mousemove_relative -- 1 1
    sleep 0.2
    [[ -n $(last_motion) ]]
}
waitfor 5 nudge || fail "no mouse motion arrived"
settled=$(last_motion)
while sleep 0.5 && [[ $(last_motion) != "$settled" ]]; do settled=$(last_motion); done
read -r mx my <<<"$settled"
xdotool mousemove_relative -- 25 15
waitfor 20 grep -qx "motion $((mx + 25)) $((my + 15))" "$work/out" ||
    fail "relative motion (25, 15) did not arrive after ($mx, $my)"
xdotool mousedown 3
waitfor 20 grep -qx "button 1" "$work/out" || fail "the right button was not seen as button 1"
xdotool mouseup 3
stop_program CLOSE
stop_xvfb

start_xvfb 1280x800
start_program --fullscreen --plain
expect_fullscreen_picture
stop_program INT

echo "smoke: window and full-screen pictures through the framebuffer and the accelerated renderer alike, key A (event 65, scan code 30), mouse motion and button, and the three shutdowns seen"

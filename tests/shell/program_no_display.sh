#!/usr/bin/env bash
# The real program where no window can be opened ends at once, with its reason on stderr and in
# Log.txt and a failure status, rather than running on with no window: once with DISPLAY naming
# an X server that is not there (SDL then offers only its offscreen driver), once with SDL held to
# X11, which then does not start at all. Either way the shutdown still writes Config.ini.
# Usage: program_no_display.sh <game folder with zentharo>
set -euo pipefail
game=$1
fail() {
    echo "PROGRAM WITHOUT DISPLAY FAILED: $*" >&2
    local f
    for f in out Log.txt; do [[ -s $work/$f ]] && { echo "--- $f ---" >&2; cat "$work/$f" >&2; }; done
    exit 1
}
[[ -x $game/zentharo && -d $game/Data ]] || { echo "no built game folder at $game" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program writes beside itself, so it runs from a copy of the game folder.
cp "$game/zentharo" "$work/"
for folder in Data System Music Maps Save; do [[ -d $game/$folder ]] && cp -r "$game/$folder" "$work/"; done

# A display number no server here listens on.
display=4711
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done

# run <what> <env assignments...>: the program without a display; the timeout only guards a
# program that runs on, which is the fault.
run() {
    local what=$1 status=0
    shift
    rm -f "$work/Log.txt" "$work/Config.ini"
    (cd "$work" && exec env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR DISPLAY=":$display" \
        ASAN_OPTIONS=detect_leaks=0 "$@" timeout -s KILL 120 ./zentharo >"$work/out" 2>&1) || status=$?
    ((status != 137)) || fail "$what: the program ran on without a window until killed"
    ((status != 0)) || fail "$what: the program ended with status 0"
    grep -q 'No display is available' "$work/out" || fail "$what: stderr does not say that no display is available"
    grep -q 'DirectX Error:"No display is available"' "$work/Log.txt" ||
        fail "$what: Log.txt does not hold the reason"
    grep -q 'Begin rendering\|Game loaded succesfully' "$work/Log.txt" && fail "$what: the game started all the same"
    grep -q 'Closeing programm' "$work/Log.txt" || fail "$what: the program did not end through its shutdown"
    [[ -s $work/Config.ini ]] || fail "$what: the shutdown wrote no Config.ini"
    echo "$what: status $status"
}
run "an unreachable X server"
grep -q "DISPLAY=\":$display\"" "$work/out" || fail "stderr does not name the display it looked for"
run "SDL held to X11" SDL_VIDEODRIVER=x11
echo "PROGRAM WITHOUT DISPLAY OK"

# Shared by the Xvfb smoke runs, which source it: the failure report, a scratch folder removed
# at exit together with the program and the X server, waiting, a private X server and what its
# screen shows. The sourcing script sets `xwdpixel` (the xwd_pixel tool), and may set
# `fail_label` (the report's first words) and `fail_files` (files of $work shown on failure).

fail() {
    echo "${fail_label:-SMOKE} FAILED: $*" >&2
    local f
    for f in ${fail_files:-out}; do
        [[ -s ${work:-}/$f ]] && { echo "--- $f ---" >&2; cat "$work/$f" >&2; }
    done
    exit 1
}

# Without the X tools these tests must not pass quietly: CI installs them (scripts/setup.sh).
need_tools() {
    local tool
    for tool; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
    done
}

work=$(mktemp -d)
xvfb=
program=
cleanup() {
    [[ -n $program ]] && kill -KILL "$program" 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

# waitfor <seconds> <command...>: retries the command every 0.1 s until it passes or the
# seconds are up; on a busy machine one look may itself take a good part of a second.
waitfor() {
    local deadline=$((SECONDS + $1))
    shift
    while true; do
        "$@" && return 0
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# program_ended: the program has exited (a zombie until the shell reaps it counts as ended).
program_ended() {
    [[ ! -e /proc/$program ]] || [[ $(awk '{ print $3 }' "/proc/$program/stat" 2>/dev/null) == Z ]]
}

# start_xvfb <width>x<height>: the server picks a free display itself, so parallel runs never
# collide.
start_xvfb() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -br -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    waitfor 10 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
}

stop_xvfb() {
    [[ -n $xvfb ]] || return 0
    kill -TERM "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    xvfb=
}

# pixels <x y...>: what the X server shows there, one "r g b" a point.
pixels() {
    xwd -root -silent >"$work/screen.xwd" && "$xwdpixel" "$work/screen.xwd" "$@"
}

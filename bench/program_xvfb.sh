#!/usr/bin/env bash
# The real program under Xvfb, measured as a player's machine without a GPU runs it: start-up
# from exec to "Game loaded succesfully", then on the first map while walking the CPU time per
# 30.3 ms tick (all the program's threads) and the resident memory. Each way of presenting is
# measured in the same run: the program's own choice, then the accelerated renderer.
# Usage: program_xvfb.sh <game folder with zentharo> <xwd_pixel> [walk seconds]
set -euo pipefail
source "$(dirname "$0")/../tests/smoke/program_run.sh"
walk=${3:-10}
ticks_per_second=33

now() { date +%s.%N; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program/stat"; }
rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$program/status"; }

measure() {
    rm -f "$work/Log.txt"
    local start loaded
    start=$(now)
    (cd "$work" && exec ./zentharo >"$work/out" 2>&1) &
    program=$!
    local tries=24000
    until logged "Game loaded succesfully"; do
        ((tries-- > 0)) || fail "the images never finished loading"
        sleep 0.005
    done
    loaded=$(now)
    sleep 1
    window=$(xdotool search --onlyvisible --name '^Zentharo$' | head -n1) || fail "no window named Zentharo"
    xdotool windowfocus "$window" 2>/dev/null || true
    start_campaign perf
    sleep 1
    local hz before after
    hz=$(getconf CLK_TCK)
    before=$(cpu_ticks)
    local t0 t1 keys=(w d s a) i=0
    t0=$(now)
    while (($(echo "$(now) - $t0 < $walk" | bc))); do
        xdotool keydown "${keys[i % 4]}" sleep 1 keyup "${keys[i % 4]}"
        i=$((i + 1))
    done
    t1=$(now)
    after=$(cpu_ticks)
    local rss
    rss=$(rss_kb)
    echo "$1: $(grep '^present: ' "$work/out" || echo 'present: ?')"
    echo "$1: start-up to 'Game loaded succesfully' $(echo "$loaded - $start" | bc) s"
    echo "$1: CPU per tick walking $(echo "scale=2; ($after - $before) * 1000 / $hz / (($t1 - $t0) * $ticks_per_second)" | bc) ms" \
        "(over $(echo "scale=1; ($t1 - $t0) / 1" | bc) s)"
    echo "$1: resident $((rss / 1024)) MB, threads $(ls "/proc/$program/task" | wc -l)"
    kill -TERM "$program"
    wait "$program" || true
    program=
}

unset ZEN_PRESENT
measure "own choice"
export ZEN_PRESENT=accelerated
measure "accelerated"

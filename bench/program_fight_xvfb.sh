#!/usr/bin/env bash
# Usage: program_fight_xvfb.sh <game folder with zentharo> <xwd_pixel> <mkdata> <content folder>
#                              [fight seconds, 150] [walk seconds, 60]
# e.g. taskset -c 4,5 bench/program_fight_xvfb.sh build/game build/tests/smoke/xwd_pixel \
#          build/tools/mkdata/mkdata content
#
# The real program under Xvfb, measured in play with ZEN_TICK_TIMING's line a tick:
# - a crowded survival fight: the arena rebuilt with a wave every 2 s, the player immortal
#   through the console's gosu, walking a square and firing the whole time; over the fight's
#   last minute, the average time from a tick's start to its present (with its median and 95th
#   percentile) and the CPU time per tick of all the program's threads;
# - walking on the first map, the opening windows read and the player immortal: the CPU time
#   per tick over the walk.
# The program writes its tick lines a second's worth at a time, each batch closed by a "cpu" line
# with the CPU time of all its threads: the figures cover the ticks between the last "cpu" line
# before the measured stretch and the last one within it, and the CPU time between those two.
# ZEN_PERF=<prefix>: perf records the program for 25 s of each part's measured stretch, into
# <prefix>-fight.data and <prefix>-walk.data, at ZEN_PERF_HZ samples a second (499 unless set);
# the recording's own cost then shows in the figures.
set -euo pipefail
source "$(dirname "$0")/../tests/smoke/program_run.sh"
fight=${5:-150}
walk=${6:-60}
fail_label="PROGRAM FIGHT BENCH"
export ZEN_TICK_TIMING=1

# mark: how many batches of tick lines the program has written so far.
mark() { grep -c '^cpu ' "$work/out" || true; }

# profile <part>: with ZEN_PERF set, 25 s of the running program in <prefix>-<part>.data.
profile() {
    [[ -n ${ZEN_PERF:-} ]] || return 0
    perf record -q -F "${ZEN_PERF_HZ:-499}" -g -p "$program" -o "$ZEN_PERF-$1.data" -- sleep 25 >/dev/null 2>&1 &
}

# report <label> <mark before> <mark after>: the ticks between the two marks' "cpu" lines.
report() {
    local label=$1
    (($3 > $2)) || fail "$label: no batch of tick lines was written"
    python3 - "$label" "$2" "$3" "$work/out" <<'PY'
import sys
label, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
cpu, starts, times = [], [], []
for line in open(sys.argv[4]):
    words = line.split()
    if words[:1] == ["cpu"]:
        cpu.append(int(words[1]))
        if len(cpu) == last:
            break
    elif words[:1] == ["tick"] and len(cpu) >= first:
        starts.append(int(words[1]))
        times.append(int(words[2]))
count = len(times)
if count == 0:
    sys.exit(f"{label}: no tick was timed")
span = (starts[-1] - starts[0]) / 1e6
ordered = sorted(times)
print(f"{label}: {count} ticks over {span:.1f} s ({count / max(span, 1e-9):.1f} a second)")
print(f"{label}: tick start to present: average {sum(times) / count / 1000:.2f} ms, "
      f"median {ordered[count // 2] / 1000:.2f} ms, 95th percentile {ordered[count * 95 // 100] / 1000:.2f} ms, "
      f"longest {ordered[-1] / 1000:.2f} ms")
print(f"{label}: CPU per tick (all threads) {(cpu[last - 1] - cpu[first - 1]) / 1000 / count:.2f} ms")
PY
}

# gosu, typed into the console, which then closes again: the player can no longer die.
make_immortal() {
    hold_key grave 0.25
    console_line gosu
    hold_key grave 0.25
}

# The opening of each run: the program started, loaded, and its window focused.
open_program() {
    start_program
    waitfor 120 logged "Game loaded succesfully" || fail "the images never finished loading"
    local window
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Zentharo$' | head -n1) ||
        fail "no window named Zentharo"
    xdotool windowfocus "$window" 2>/dev/null || true
}

# The immortality and the run's ticks are checked in the log the shutdown writes.
close_program() {
    stop_program TERM
    grep -q "You are IMMORTAL now!" "$work/Log.txt" || fail "gosu did not make the player immortal"
}

# ---- The crowded fight ----
rebuild_map Survive/arena <<'PY' || fail "the arena's source has no survive(25,2) to change"
import sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
assert "  - survive(25,2);\n" in text
open(path, "w", encoding="utf-8").write(text.replace("  - survive(25,2);\n", "  - survive(2,2);\n"))
PY
rm -rf "$work/Maps/Survive/Records"
open_program

# NEW GAME, then SURVIVE 52 pixels lower opens the survival maps' list, whose title "Select
# map..." shows in black at (298, 319); OK at (396, 460) takes the arena, whose record table
# waits for START at (400, 470).
open_new_game
nudge 0 3 13
list_shows() { (($(pixels $(view_points 298 400 321 327 1) | grep -cx '0 0 0') > 20)); }
click_until 5 list_shows || fail "SURVIVE did not open the file list"
cursor_to_corner
nudge 0 3 115
nudge 3 0 99
# The record table's empty rows: the name column's black text, which the list never shows.
table_shows() { (($(pixels $(view_points 208 300 193 210 1) | grep -cx '0 0 0') > 30)); }
click_until 10 table_shows || fail "OK did not start the arena"
cursor_to_corner
nudge 0 3 119
nudge 3 0 100
table_gone() { ! table_shows; }
click_until 5 table_gone || fail "START did not begin the run"
make_immortal

# Walking a square, a second a side, with the button held and the aim swept round.
started=$SECONDS
measured_from=$((fight - 60))
((measured_from >= 0)) || measured_from=0
before=
keys=(w d s a)
aims=("40 0" "0 40" "-40 0" "0 -40")
i=0
xdotool mousedown 1
while ((SECONDS - started < fight)); do
    [[ -z $before ]] && ((SECONDS - started >= measured_from)) && before=$(mark) && profile fight
    read -r dx dy <<<"${aims[i % 4]}"
    xdotool keydown "${keys[i % 4]}" mousemove_relative -- "$dx" "$dy" sleep 1 keyup "${keys[i % 4]}"
    # The magazine runs dry under a held button: a reload now and then keeps the shots coming.
    ((i % 8 == 7)) && xdotool mouseup 1 key r sleep 0.1 mousedown 1
    i=$((i + 1))
    kill -0 "$program" || fail "the program ended during the fight"
done
after=$(mark)
xdotool mouseup 1
report "fight, last $((fight - measured_from)) s" "$before" "$after"
close_program

# ---- Walking on the first map ----
open_program
start_campaign perf
read_opening_windows
make_immortal
started=$SECONDS
before=$(mark)
profile walk
i=0
while ((SECONDS - started < walk)); do
    xdotool keydown "${keys[i % 4]}" sleep 1 keyup "${keys[i % 4]}"
    i=$((i + 1))
done
after=$(mark)
report "walking on the first map, $walk s" "$before" "$after"
close_program

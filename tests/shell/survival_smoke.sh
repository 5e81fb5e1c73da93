#!/usr/bin/env bash
# A survival game in the real program under Xvfb: NEW GAME, SURVIVE, the file list of the
# survival maps and OK start the arena, which waits for START; the player stands still until
# the waves have killed him, the death zoom runs, and the survival screen shows the record table
# with the new record's name entry, EXIT and RESTART. The typed name is kept in the records file
# at once, the table shows it, and EXIT saves the file again on the way back to the menu.
# The arena's own waves take minutes to kill a player who stands still, so the run plays on a
# copy built from its source with roused enemies close by and a wave every two seconds.
# Usage: survival_smoke.sh <game folder with zentharo> <xwd_pixel> <mkdata> <content folder>
set -euo pipefail
source "$(dirname "$0")/../smoke/program_run.sh"
fail_label="SURVIVAL SMOKE"

# The arena rebuilt with a wave every two seconds, bulls and kralls up and down the open lanes
# north and south of the start, and without the turret that would fight for the player.
deadly_arena() {
    rebuild_map Survive/arena <<'PY' || fail "the arena's source is not as this run expects"
import sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
assert "  - survive(15,2);\n" in text and "  - {type: turrel, x: 560, y: 220}\n" in text
text = text.replace("  - survive(15,2);\n", "  - survive(2,2);\n")
close = "".join(f"  - {{type: {kind}, x: {x}, y: {y}}}\n"
                for kind, x, y in (("bull", 400, -60), ("bull", 400, 660), ("krall", 380, -160),
                                   ("krall", 420, 760)))
text = text.replace("  - {type: turrel, x: 560, y: 220}\n", close)
open(path, "w", encoding="utf-8").write(text)
PY
}
deadly_arena
records=$work/Maps/Survive/Records/arena.rec
rm -rf "$work/Maps/Survive/Records"

# in_view <x0> <x1> <y0> <y1> <step>: window points of the view's rectangle, for pixels.
in_view() {
    local x y
    for ((y = $3; y <= $4; y += $5)); do for ((x = $1; x <= $2; x += $5)); do echo $((x + 112)) $((y + 84)); done; done
}
# The record table's rows 2 to 5, name column: "<empty>" in each, the same black points twenty
# pixels apart, which nothing of the world behind the table's box draws.
empty_rows=()
for i in 2 3 4 5; do empty_rows+=($(in_view 208 300 $((153 + 20 * i)) $((170 + 20 * i)) 1)); done
empty_rows_show() {
    pixels "${empty_rows[@]}" | python3 -c '
import sys
points = sys.stdin.read().split("\n")[:-1]
size = len(points) // 4
masks = [frozenset(i for i, p in enumerate(points[r * size:(r + 1) * size]) if p == "0 0 0") for r in range(4)]
sys.exit(0 if len(masks[0]) > 30 and masks.count(masks[0]) == 4 else 1)'
}
# count_colour <colour> <points...>: how many of the points show exactly "r g b".
count_colour() {
    local colour=$1
    shift
    pixels "$@" | grep -cx "$colour" || true
}

start_program
waitfor 120 logged "Game loaded succesfully" || fail "the images never finished loading"
sleep 0.5

# NEW GAME at (388, 340) as start_campaign finds it; SURVIVE lies 52 pixels lower.
cursor_to_corner
nudge 0 3 85
nudge 3 0 97
sleep 0.2
click
sleep 0.6
nudge 0 3 13
sleep 0.2
# The file list's title "Select map..." in black at (298, 319).
title=($(in_view 298 400 321 327 1))
list_shows() { (($(count_colour "0 0 0" "${title[@]}") > 20)); }
click
waitfor 3 list_shows || { click && waitfor 3 list_shows; } || fail "SURVIVE did not open the file list"
# OK at (396, 460) takes the first survival map, the only one.
cursor_to_corner
nudge 0 3 115
nudge 3 0 99
sleep 0.2
click
waitfor 10 empty_rows_show || { click && waitfor 10 empty_rows_show; } || fail "OK did not start the survival map"

# START, centred at (400, 470), is pressed by a held button; the game then has the mouse, and the
# survival screen goes. The cursor goes back to the corner, clear of every button.
cursor_to_corner
nudge 0 3 119
nudge 3 0 100
sleep 0.3
table_gone() { ! empty_rows_show; }
click
waitfor 3 table_gone || { click && waitfor 3 table_gone; } || fail "START did not begin the run"
cursor_to_corner
started=$(date +%s)

# Standing still, the player dies; after the death zoom the table shows again with the time he
# lasted as a new record and the name entry's prompt in red, EXIT and RESTART under it.
waitfor 90 empty_rows_show || fail "no record table after $(($(date +%s) - started)) s of waves"
prompt=($(in_view 180 620 380 396 1))
prompt_shows() { (($(count_colour "240 0 0" "${prompt[@]}") > 50)); }
waitfor 3 prompt_shows || fail "the record table shows no name entry for the new record"
echo "note: the player lasted about $(($(date +%s) - started)) s"
restart=($(in_view 360 440 500 515 1))
(($(count_colour "185 0 0" "${restart[@]}") > 20)) || fail "no RESTART button under the table"
shot 0

# The name, typed and taken with Enter, is in the records file at once. The entry takes a held
# key every fifth tick, so each key is held for several of them, even on a slow run, and may come
# more than once; Enter closes the entry at once.
for key in a c e; do hold_key "$key" 0.4; done
hold_key Return 0.3
prompt_gone() { (($(count_colour "240 0 0" "${prompt[@]}") < 5)); }
waitfor 3 prompt_gone || fail "Enter did not close the name entry"
waitfor 3 test -s "$records" || fail "the named record was not saved"
shot 1
python3 - "$records" <<'PY' || fail "the records file does not hold the named record over four empty rows"
import re, struct, sys
data = open(sys.argv[1], "rb").read()
assert len(data) == 100, f"{len(data)} bytes"
rows = [(data[20 * i + 1:20 * i + 1 + data[20 * i]].decode("latin-1"), struct.unpack_from("<i", data, 20 * i + 16)[0])
        for i in range(5)]
assert re.fullmatch("a+c+e+", rows[0][0]) and rows[0][1] > 0, rows
assert rows[1:] == [("<empty>", 0)] * 4, rows
PY

# The screenshots show the table: four rows of the same black text twenty pixels apart (the
# empty rows and their 0:00), and above them the new record, "--YOUR NAME--" while the entry
# was open and the typed name after Enter.
python3 - "$work" <<'PY' || fail "the screenshots do not show the record table's rows"
import struct, sys
def load(n):
    data = open(f"{sys.argv[1]}/screen{n}.bmp", "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    return lambda x, y: data[offset + (599 - y) * 2400 + x * 3: offset + (599 - y) * 2400 + x * 3 + 3]
def row(shot, i):  # the black points of table row i, its name at x 210 and its time at x 540
    top = 155 + 20 * i
    return frozenset((x, y - top) for x in range(205, 600) for y in range(top - 2, top + 18)
                     if shot(x, y) == b"\0\0\0")
for n in (0, 1):
    shot = load(n)
    rows = [row(shot, i) for i in range(1, 6)]
    assert all(len(r) > 30 for r in rows), f"screen{n}: a row shows no text ({[len(r) for r in rows]})"
    assert rows[1] == rows[2] == rows[3] == rows[4], f"screen{n}: the empty rows differ"
    assert rows[0] != rows[1], f"screen{n}: the new record looks like an empty row"
    assert any(x >= 540 for x, _ in rows[1]) and any(x < 300 for x, _ in rows[1]), f"screen{n}: no name and time"
named_before, named_after = row(load(0), 1), row(load(1), 1)
assert named_before != named_after, "the typed name did not replace --YOUR NAME--"
PY

# EXIT, where START was: it saves the table again, a new file renamed over the old one, and
# returns to the menu.
named_file=$(stat -c %i "$records")
cursor_to_corner
nudge 0 3 119
nudge 3 0 100
sleep 0.3
saved_again() { [[ $(stat -c %i "$records") != "$named_file" ]]; }
click
waitfor 3 saved_again || { click && waitfor 3 saved_again; } || fail "EXIT did not save the records"
waitfor 3 table_gone || fail "EXIT did not leave the survival screen"
kill -0 "$program" || fail "EXIT ended the program"
stop_program TERM
[[ $(stat -c %s "$records") == 100 ]] || fail "the records file is not 100 bytes after EXIT"
# The console's lines reach the log at shutdown.
grep -q "No records list found for this game." "$work/Log.txt" || fail "the run did not look for its records"
(($(grep -c "Records list has been saved." "$work/Log.txt") == 2)) ||
    fail "the records were not saved once at Enter and once at EXIT"

echo "survival smoke: NEW GAME, SURVIVE, the file list and OK start the arena, START begins the run," \
    "the waves kill the player, the record table shows the new record's name entry with RESTART," \
    "the typed name is saved at once and shown over four empty rows, EXIT saves again"

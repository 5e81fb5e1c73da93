#!/usr/bin/env bash
# The player walks in the real program under Xvfb: NEW GAME, CAMPAIGN and a name start the
# first map, whose floor and scenery a screenshot shows; the first map's opening trigger shows
# its message box over the player's dialog with his face, and both close at their OKs; W walks and Left Shift runs, the world
# scrolls under the player, the mouse turns him, and a long walk north ends against the edge of
# the world, where the picture holds still.
# Usage: walk_smoke.sh <game folder with zentharo> <xwd_pixel>
set -euo pipefail
source "$(dirname "$0")/../smoke/program_run.sh"

start_program
waitfor 120 logged "Game loaded succesfully" || fail "the images never finished loading"
sleep 1
window=$(xdotool search --onlyvisible --name '^Zentharo$' | head -n1) || fail "no window named Zentharo"
xdotool windowfocus "$window" 2>/dev/null || true

start_campaign hero
sleep 1
kill -0 "$program" || fail "the game screen ended the program"

# Points of the world around the player, clear of the HUD and of the player at the centre.
world=()
for x in 162 262 362 662 762 862; do world+=("$x" 134 "$x" 234 "$x" 534); done

# F1 on the first map: the screenshot shows the floor and the scenery around the player, the
# same picture the window shows.
xdotool key F1
waitfor 5 test -s "$work/screen0.bmp" || fail "F1 on the first map wrote no screenshot"
shown=$(pixels "${world[@]}")
python3 - "$work/screen0.bmp" "$shown" "${world[@]}" <<'PY' || fail "the screenshot does not show the first map"
import struct, sys
data = open(sys.argv[1], "rb").read()
width, height = struct.unpack_from("<ii", data, 18)
bits = struct.unpack_from("<H", data, 28)[0]
assert (width, height, bits) == (800, 600, 24), (width, height, bits)
offset = struct.unpack_from("<I", data, 10)[0]
def pixel(x, y):
    at = offset + (599 - y) * 2400 + x * 3
    b, g, r = data[at], data[at + 1], data[at + 2]
    return (r, g, b)
colours = {pixel(x, y) for y in range(0, 600, 8) for x in range(0, 800, 8)}
assert len(colours) > 50, f"only {len(colours)} colours: no floor and scenery"
# The window sits centred on the 1024x768 screen.
shown = [tuple(map(int, line.split())) for line in sys.argv[2].splitlines()]
points = list(map(int, sys.argv[3:]))
for i, (x, y) in enumerate(zip(points[0::2], points[1::2])):
    assert pixel(x - 112, y - 84) == shown[i], (x, y, pixel(x - 112, y - 84), shown[i])
PY

# The opening trigger's message box stands over the player's dialog with his face: both stay
# put from one screenshot to the next, and the box's OK and then the dialog's close them.
xdotool key F1
waitfor 5 test -s "$work/screen1.bmp" || fail "F1 wrote no second screenshot"
cursor_to_corner
# With a window open the cursor moves three times a tick, 2 pixels for every unit of motion: to
# (402, 318), on the box's OK, and then 54 pixels down, onto the dialog's OK.
nudge 3 0 67
nudge 0 3 53
sleep 0.2
click
sleep 0.4
nudge 0 3 9
sleep 0.2
xdotool mousedown 1 sleep 1 mouseup 1
sleep 0.4
xdotool key F1
waitfor 5 test -s "$work/screen2.bmp" || fail "F1 wrote no third screenshot"
python3 - "$work" <<'PY' || fail "the message box and the dialog with a face did not show and close"
import struct, sys
def load(n):
    data = open(f"{sys.argv[1]}/screen{n}.bmp", "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    return lambda x, y: data[offset + (599 - y) * 2400 + x * 3: offset + (599 - y) * 2400 + x * 3 + 3]
shown, again, closed = load(0), load(1), load(2)
face = [(x, y) for x in range(228, 275, 3) for y in range(206, 304, 3)]  # left of the box
box = [(x, y) for x in range(280, 520, 6) for y in range(242, 345, 6)]
for name, points in (("face", face), ("box", box)):
    assert all(shown(*p) == again(*p) for p in points), f"the {name} did not stand still"
    changed = sum(shown(*p) != closed(*p) for p in points)
    assert changed > len(points) // 2, f"the {name} did not close ({changed} of {len(points)} changed)"
assert len({shown(*p) for p in face}) >= 8, "no face in the dialog"
assert any(shown(x, y) == b"\0\0\0" for x in range(280, 520) for y in range(262, 300)), "no text in the box"
PY

# Walking: the world scrolls under the player.
before=$(pixels "${world[@]}")
xdotool keydown w sleep 0.6 keyup w
sleep 0.3
after=$(pixels "${world[@]}")
[[ $before != "$after" ]] || fail "W did not scroll the world"

# Running: Left Shift with W covers more ground in the same time.
xdotool keydown Shift_L keydown w sleep 0.6 keyup w keyup Shift_L
sleep 0.3
[[ $(pixels "${world[@]}") != "$after" ]] || fail "running did not scroll the world"

# Turning: the player's picture at the centre changes as the mouse goes round him.
centre=(505 340 512 348 520 356 497 360 527 372 512 330)
standing=$(pixels "${centre[@]}")
for ((i = 0; i < 40; i++)); do xdotool mousemove_relative -- 6 4 sleep 0.01; done
sleep 0.4
[[ $(pixels "${centre[@]}") != "$standing" ]] || fail "the player did not turn to the mouse"

# A long walk north ends against the edge of the world: the picture holds still around him.
xdotool keydown w
sleep 40
first=$(pixels "${world[@]}")
sleep 1
second=$(pixels "${world[@]}")
xdotool keyup w
[[ $first == "$second" ]] || fail "the player walked on through the edge of the world"
kill -0 "$program" || fail "walking ended the program"
kill -TERM "$program"
wait "$program" || true
program=
echo "walk smoke: the first map, its message box over a dialog with a face, walking and running scroll the world, the player turns, the edge of the world stops him"

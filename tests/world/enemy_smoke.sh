#!/usr/bin/env bash
# An enemy of the first map is shot dead in the real program under Xvfb: NEW GAME, CAMPAIGN and
# a name start the crash site, where a krall stands in view to the west, level with the player;
# once the opening message and dialog are read, the cursor goes onto it and the fire button is
# held until it falls. Screenshots then show the blood of the hits, and once the spurts have
# played out, the corpse and the blood decal that stay on the ground where the krall stood.
# Usage: enemy_smoke.sh <game folder with zentharo> <xwd_pixel>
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
read_opening_windows

# The krall's picture covers window pixels 0..80 × 250..330; a grid over it and a margin.
region=()
for ((y = 230; y < 360; y += 6)); do
    for ((x = 0; x < 100; x += 6)); do region+=($((x + 112)) $((y + 84))); done
done
# red_points <"r g b" lines>: how many are blood: red well over green and blue.
red_points() { awk '$1 > 90 && $1 > 2 * $2 && $1 > 2 * $3 { n++ } END { print n + 0 }' <<<"$1"; }

before=$(pixels "${region[@]}")
# The cursor onto the krall's middle, (40, 300): from the corner, 4 pixels a nudge of 3.
cursor_to_corner
nudge 3 0 10
nudge 0 3 75
sleep 0.3

# Fire until the ground where it stood shows blood.
bloodied() { (($(red_points "$(pixels "${region[@]}")") >= 12)); }
xdotool mousedown 1
waitfor 20 bloodied || { xdotool mouseup 1; fail "no blood where the krall stood: $(red_points "$(pixels "${region[@]}")") red points"; }
sleep 2
xdotool mouseup 1
kill -0 "$program" || fail "the fight ended the program"
grep -q "Internal Error" "$work/Log.txt" && fail "the fight raised an internal error"

# The blood spurts of the last hits play for a second or so; the corpse and the decal stay.
xdotool key F1
waitfor 5 test -s "$work/screen0.bmp" || fail "F1 in the fight wrote no screenshot"
sleep 3
xdotool key F1
waitfor 5 test -s "$work/screen1.bmp" || fail "F1 after the fight wrote no screenshot"
python3 - "$work/screen1.bmp" "$before" "${region[@]}" <<'PY' || fail "the screenshot shows no corpse and decal where the krall stood"
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height = struct.unpack_from("<ii", data, 18)
assert (width, height) == (800, 600), (width, height)
def pixel(x, y):
    at = offset + (599 - y) * 2400 + x * 3
    return data[at + 2], data[at + 1], data[at]
before = [tuple(map(int, line.split())) for line in sys.argv[2].splitlines()]
points = list(map(int, sys.argv[3:]))
after = [pixel(x - 112, y - 84) for x, y in zip(points[0::2], points[1::2])]
red = lambda p: p[0] > 90 and p[0] > 2 * p[1] and p[0] > 2 * p[2]
changed = sum(1 for a, b in zip(after, before) if a != b)
reds = sum(1 for p in after if red(p))
print(f"after the fight: {reds} blood points, {changed} of {len(after)} points changed", file=sys.stderr)
assert reds >= 12 and reds > 3 * sum(1 for p in before if red(p)), "no blood decal or corpse glow"
assert changed >= len(after) // 10, "the ground still shows the living krall"
PY
kill -TERM "$program"
wait "$program" || true
program=
echo "enemy smoke: the krall of the first map is shot dead; screenshots show its blood, corpse and decal"

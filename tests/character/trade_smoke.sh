#!/usr/bin/env bash
# Pickup, equipment and the trader on the first map in the real program under Xvfb: a loot
# roll of the console lands an item by the player, the action button picks it up and the
# character screen shows it in the backpack; the raider opens his trading screen, where a Jack
# hummer is bought: it leaves the stock for the backpack and the credits shown change; worn in
# place of the MP37 (which comes into the backpack) beside the picked-up item, it fires a fan
# of pellets far wider than the MP37's shots.
# The scene is set on a copy of the first map: no enemies to bite the player, the raider
# standing within reach south-west of him, no Barney to wander into the view, the opening
# trigger's purse raised from nothing to enough for any piece of the stock (the fire's 25
# credits buy nothing: a stimpack costs 75 or more), and neither rain nor nightfall (whose
# clouds come in at dusk) changing the picture between two screenshots.
# Usage: trade_smoke.sh <game folder with zentharo> <xwd_pixel> <mkdata> <content folder>
set -euo pipefail
source "$(dirname "$0")/../smoke/program_run.sh"
fail_label="TRADE SMOKE"
# TRADE_SMOKE_KEEP=<folder> keeps the screenshots and the log of a run there.
if [[ -n ${TRADE_SMOKE_KEEP:-} ]]; then
    eval "keep_then_$(declare -f cleanup)"
    cleanup() {
        mkdir -p "$TRADE_SMOKE_KEEP" && cp "$work"/screen*.bmp "$work/Log.txt" "$TRADE_SMOKE_KEEP/" 2>/dev/null
        keep_then_cleanup
    }
fi

# The raider's picture is 72 pixels square and his box the middle half of it: at (260, 360)
# the box reaches 14 pixels into the reach box (300, 200, 205, 205), so he stands and faces
# the player, clear of where the loot lands (350..497, 250..397).
trade_map() {
    rebuild_first_map <<'PY' || fail "the first map's source changed shape"
import re, sys
path = sys.argv[1]
lines = open(path, encoding="utf-8").read().split("\n")
enemy = re.compile(r"^\s*- \{type: (bug|krall|fly|nightfly|bull|lyagush|brut|slith|skardg|barney),")
kept = [line for line in lines if not enemy.match(line)]
raider = [i for i, line in enumerate(kept) if line.strip() == "- {type: raider, x: 120, y: 380}"]
opening = [i for i, line in enumerate(kept) if line.strip() == "- message(Crash site,Talk to Barney);"]
assert len(kept) < len(lines) and len(raider) == 1 and len(opening) == 1
kept[raider[0]] = "  - {type: raider, x: 260, y: 360}"
kept.insert(opening[0], "      - gold(60000);")
kept.remove("  - rain(6);")
kept[kept.index("  - lightcontrol(true,3,0);")] = "  - lightcontrol(false,3,0);"
open(path, "w", encoding="utf-8").write("\n".join(kept))
PY
}

# changed_box <a> <b> <x0> <y0> <x1> <y1>: of the pixels in the view's rectangle that differ
# by more than 24 in some channel between two screenshots, the count and the bounding box
# ("count x0 y0 x1 y1", or "0" when none differ).
changed_box() {
    python3 - "$work/screen$1.bmp" "$work/screen$2.bmp" "${@:3}" <<'PY'
import struct, sys
def load(path):
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) // 4 * 4
    at = lambda x, y: offset + (y if height < 0 else height - 1 - y) * stride + x * 3
    return lambda x, y: data[at(x, y):at(x, y) + 3]
a, b = load(sys.argv[1]), load(sys.argv[2])
x0, y0, x1, y1 = (int(v) for v in sys.argv[3:7])
hits = [(x, y) for y in range(y0, y1) for x in range(x0, x1)
        if max(abs(p - q) for p, q in zip(a(x, y), b(x, y))) > 24]
if not hits:
    print(0)
else:
    xs, ys = [x for x, _ in hits], [y for _, y in hits]
    print(len(hits), min(xs), min(ys), max(xs) + 1, max(ys) + 1)
PY
}

# next_shot: F1 writes the first free number; prints it once the file is there.
next_shot() {
    local n
    n=$(find "$work" -maxdepth 1 -name 'screen*.bmp' | wc -l)
    shot "$n"
    sleep 0.2
    echo "$n"
}

# point_at <x> <y> <pixels a nudge>: the game's cursor from the corner to (x, y). In play and
# on the trading screen a nudge of 3 moves it 4 pixels, on the character screen 6.
point_at() {
    cursor_to_corner
    nudge 3 0 $(($1 / $3))
    nudge 0 3 $(($2 / $3))
    sleep 0.3
}

trade_map
start_program
waitfor 120 logged "Game loaded succesfully" || fail "the images never finished loading"
sleep 1
window=$(xdotool search --onlyvisible --name '^Zentharo$' | head -n1) || fail "no window named Zentharo"
xdotool windowfocus "$window" 2>/dev/null || true
start_campaign hero
sleep 1
kill -0 "$program" || fail "the game screen ended the program"
read_opening_windows

# ---- Before anything is picked up: the backpack is empty. ----
# The cursor rests in the top-left corner of the view, away from everything looked at.
cursor_to_corner
sleep 0.5
hold_key space 0.15
sleep 0.5
empty_pack=$(next_shot)
hold_key space 0.15
sleep 0.5

# ---- A loot roll lands an item beside the player; the action button picks it up. ----
# Each roll drops something 27 times in 150; 60 rolls all come up empty about once in 150,000
# runs. A drop may be gold, which goes to the credits: then the next is rolled, and ten gold
# heaps in a row (once in 7,700 runs) end the run. A roll the console missed on a busy machine
# shows no drop: the round is rolled again.
nothing() { grep -c "dropitem: the loot roll dropped nothing" "$work/Log.txt" || true; }
# The first roll is typed, the later ones are the console's last line again (Up).
roll_until_drop() {
    local tries=0 before
    before=$(nothing)
    if ((round == 0)); then
        console_line "dropitem"
    else
        hold_key Up 0.25
        hold_key Return 0.25
        sleep 0.2
    fi
    while (($(nothing) > before + tries)); do
        ((++tries < 60)) || fail "60 loot rolls dropped nothing"
        hold_key Up 0.25
        hold_key Return 0.25
        sleep 0.2
    done
}
# cells <x0> <y0> <w> <h>: points every 6 pixels inside a panel cell, in the view.
cells() {
    local x y
    for ((y = $2 + 4; y < $2 + $4 - 4; y += 6)); do for ((x = $1 + 4; x < $1 + $3 - 4; x += 6)); do echo "$x $y"; done; done
}
same_cell() { [[ $(bmp_pixels "$work/screen$1.bmp" "${@:3}") == "$(bmp_pixels "$work/screen$2.bmp" "${@:3}")" ]]; }
pack_first=($(cells 368 281 84 75))
picked=
for ((round = 0; round < 10; round++)); do
    ground=$(next_shot)
    hold_key grave 0.25
    sleep 0.3
    roll_until_drop
    hold_key grave 0.25
    sleep 1.5
    dropped=$(next_shot)
    # What changed where the loot lands is the item: the middle of that box is on it, and the
    # action button there picks it up (from the first free backpack cell, or as credits).
    read -r count x0 y0 x1 y1 <<<"$(changed_box "$ground" "$dropped" 346 246 502 402)"
    ((count > 150)) || { echo "note: no drop shows by the player ($count pixels changed); rolled again"; continue; }
    # On a busy machine a cursor step or the press can fall between ticks: the item is pointed
    # at and clicked again, three times at most.
    for ((try = 0; try < 3; try++)); do
        point_at $(((x0 + x1) / 2)) $(((y0 + y1) / 2)) 4
        click
        sleep 0.5
        cursor_to_corner
        sleep 0.5
        taken=$(next_shot)
        read -r left _ <<<"$(changed_box "$ground" "$taken" "$x0" "$y0" "$x1" "$y1")"
        ((left < count / 4)) && break
    done
    ((left < count / 4)) || fail "the item was not picked up ($left of $count pixels still changed)"
    hold_key space 0.15
    sleep 0.5
    pack=$(next_shot)
    hold_key space 0.15
    sleep 0.5
    same_cell "$empty_pack" "$pack" "${pack_first[@]}" || { picked=1 && break; }
done
[[ -n $picked ]] || fail "ten rounds of loot rolls brought nothing into the backpack"

# spread <quiet shot> <shots...>: of the pixels east of the player that the shots light (those
# differing by more than 60 from the quiet screenshot, summed over the screenshots taken while
# firing), how many lie more than 22° off the line of fire as seen from the muzzle at
# (463, 323). The lane runs from 80 pixels past the muzzle, beyond its light and where a few
# pixels off that point would swing the angle, to x 650, short of the sparks where the fence
# at 680 stops the shots.
spread() {
    python3 - "$work" "$@" <<'PY2'
import math, struct, sys
def load(n):
    data = open(f"{sys.argv[1]}/screen{n}.bmp", "rb").read()
    return data[struct.unpack_from("<I", data, 10)[0]:]
quiet = load(sys.argv[2])
wide = [(599 - y) * 2400 + x * 3 for y in range(60, 540) for x in range(545, 650)
        if abs(math.degrees(math.atan2(y - 323, x - 463))) > 22]
print(sum(1 for shot in map(load, sys.argv[3:]) for i in wide
          if max(abs(shot[i + k] - quiet[i + k]) for k in range(3)) > 60))
PY2
}
# fire_east: the crosshair at (700, 300), a quiet screenshot, then eight taken with the left
# button held, within the Jack hummer's clip of ten; prints how wide the shots spread.
fire_east() {
    local quiet n shots=()
    point_at 700 300 4
    sleep 0.5
    quiet=$(next_shot)
    xdotool mousedown 1
    sleep 0.4
    for ((n = 0; n < 8; n++)); do shots+=($(next_shot)); done
    xdotool mouseup 1
    spread "$quiet" "${shots[@]}"
}
# ---- The MP37's shots, which stray at most 17° off their line. ----
# (Fired after the pickup, so that no casing lies by the player while the drop is looked for.)
mp37_wide=$(fire_east)
hold_key r
cursor_to_corner
sleep 0.5

# ---- The raider trades: the action button on him opens the trading screen. ----
# His box, (278, 378) to (314, 414), answers the cursor 8 pixels further on.
stock_lefts=(37 132 227)
stock_tops=(184 290 396)
open_trade() {
    point_at 304 404 4
    sleep 0.3
    click
    sleep 0.8
    trading=$(next_shot)
    [[ $(region_changes "$taken" "$trading" 30 30 330 580) -gt 100000 ]] || fail "the raider opened no trading screen"
}
# jack_hammer_cell <shot>: the first stock cell showing the Jack hummer's gunmetal icon, a
# long dark shape (656 dark pixels, 66 by 26); the other pieces a level-1 shop stocks show
# fewer than 200, and only the health and energy potions stand in the last row.
jack_hammer_cell() {
    python3 - "$work/screen$1.bmp" <<'PY2'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
def px(x, y):
    i = offset + (599 - y) * 2400 + x * 3
    b, g, r = data[i:i + 3]
    return r, g, b
for k in range(7):
    x0, y0 = (37, 132, 227)[k % 3], (184, 290, 396)[k // 3]
    dark = sum(1 for y in range(y0 + 2, y0 + 73) for x in range(x0 + 2, x0 + 82)
               if max(px(x, y)) < 80 and max(px(x, y)) - min(px(x, y)) < 25)
    if dark > 400:
        print(k)
        break
PY2
}
# A level-1 stock holds a Jack hummer three times in four: the stock is rolled again until one
# shows, and eight stocks without one (about once in 70,000 runs) end the run.
open_trade
gun=$(jack_hammer_cell "$trading")
for ((roll = 0; roll < 7 && ${#gun} == 0; roll++)); do
    point_at 288 90 4
    click
    sleep 0.5
    hold_key grave 0.25
    console_line "resetshop"
    hold_key grave 0.25
    sleep 1.5
    open_trade
    gun=$(jack_hammer_cell "$trading")
done
[[ -n $gun ]] || fail "eight stocks in a row had no Jack hummer"

# ---- The Jack hummer is bought: its cell empties, the backpack's second cell holds it and
# the credits shown go down. ----
gun_x=$((stock_lefts[gun % 3] + 42))
gun_y=$((stock_tops[gun / 3] + 36))
gun_cell=($(cells "${stock_lefts[gun % 3]}" "${stock_tops[gun / 3]}" 84 75))
pack_second=($(cells 464 281 84 75))
credits=($(cells 690 452 76 18))
point_at "$gun_x" "$gun_y" 4
click
sleep 0.5
cursor_to_corner
sleep 0.5
bought=$(next_shot)
same_cell "$trading" "$bought" "${gun_cell[@]}" && fail "the Jack hummer's stock cell still shows it"
same_cell "$trading" "$bought" "${pack_second[@]}" && fail "the bought Jack hummer is not in the backpack"
same_cell "$trading" "$bought" "${credits[@]}" && fail "the credits shown did not change with the buy"
point_at 288 90 4
click
sleep 0.5

# ---- Worn, the Jack hummer fires its fan of pellets. ----
# Level 9 through the console (one level spare, should the console miss a line), and Strength
# raised on the character screen, where the held button adds a point every 11 ticks: the gun
# asks for level 8 and a strength of 13 at most. A left click on its backpack cell wears it;
# should the strength still fall short on a slow machine, more points are added and it is
# clicked again.
hold_key grave 0.25
sleep 0.3
console_line "exp"
for ((i = 0; i < 7; i++)); do hold_key Up 0.25 && hold_key Return 0.25; done
hold_key grave 0.25
sleep 1.5
weapon_cell=($(cells 469 123 84 75))
wears_the_gun() {
    nearly_same "$(bmp_pixels "$work/screen$1.bmp" "${weapon_cell[@]}")" \
        "$(bmp_pixels "$work/screen$trading.bmp" "${gun_cell[@]}")"
}
hold_key space 0.15
sleep 0.5
for ((try = 0; try < 4; try++)); do
    point_at 150 156 6
    xdotool mousedown 1 sleep 3 mouseup 1
    point_at 504 318 6
    click
    sleep 0.5
    cursor_to_corner
    sleep 0.5
    worn=$(next_shot)
    wears_the_gun "$worn" && break
done
hold_key space 0.15
sleep 0.5
# The weapon cell shows the bought gun as its stock cell did, the MP37 has come into the
# backpack in its place, and the picked-up item is still there.
wears_the_gun "$worn" || fail "the Jack hummer is not worn"
nearly_same "$(bmp_pixels "$work/screen$worn.bmp" "${pack_second[@]}")" \
    "$(bmp_pixels "$work/screen$empty_pack.bmp" "${weapon_cell[@]}")" || fail "the MP37 did not come into the backpack"
same_cell "$pack" "$worn" "${pack_first[@]}" || fail "the picked-up item left the backpack"
# The Jack hummer throws five pellets a shot, 10° and 15° either side of the line and each
# straying up to 19° more: a fan that reaches past 22° in every few shots (95 to 400 pixels
# there in eight screenshots, where the MP37 shows none; a pellet or two is asked).
jack_wide=$(fire_east)
((jack_wide > 20 && mp37_wide * 4 < jack_wide)) ||
    fail "the worn Jack hummer's shots spread no wider than the MP37's ($jack_wide and $mp37_wide pixels past 22°)"
grep -q "Internal Error" "$work/Log.txt" && fail "the run raised an internal error"
stop_program TERM
echo "trade smoke: pixels lit more than 22° off the line of fire: MP37 $mp37_wide, Jack hummer $jack_wide"

echo "trade smoke: a loot roll picked up into the backpack, the raider's trading screen, a Jack hummer bought" \
    "with the credits going down, worn in place of the MP37 and firing its fan of pellets"

#!/usr/bin/env bash
# A fight on the first map in the real program under Xvfb: NEW GAME, CAMPAIGN and a name start
# the crash site, where a krall stands in view to the west, level with the player. Once the
# opening message and dialog are read, it comes at him: shot on its way, it bleeds, comes on and bites, and the health the HUD shows drops.
# Usage: enemy_smoke.sh <game folder with zentharo> <xwd_pixel>
set -euo pipefail
source "$(dirname "$0")/../smoke/program_run.sh"

start_program
waitfor 120 logged "Game loaded succesfully" || fail "the images never finished loading"
sleep 1
window=$(xdotool search --onlyvisible --name '^Zentharo$' | head -n1) || fail "no window named Zentharo"
xdotool windowfocus "$window" 2>/dev/null || true

# In the window: the HUD's health figure at (20..70, 553..570) of the view.
health=()
for ((y = 555; y < 570; y += 2)); do for ((x = 22; x < 70; x += 2)); do health+=($((x + 112)) $((y + 84))); done; done

# On Easy the bites take half as much: the player lives on through the fight the run watches.
start_campaign hero easy
sleep 1
kill -0 "$program" || fail "the game screen ended the program"
read_opening_windows
full_health=$(pixels "${health[@]}")

# The west of the player, along the krall's way: a grid, and how much of it is blood.
region=()
for ((y = 230; y < 370; y += 6)); do
    for ((x = 100; x < 400; x += 6)); do region+=($((x + 112)) $((y + 84))); done
done
red_points() { awk '$1 > 90 && $1 > 2 * $2 && $1 > 2 * $3 { n++ } END { print n + 0 }' <<<"$1"; }
bloodied() { (($(red_points "$(pixels "${region[@]}")") >= 12)); }
hurt() { [[ $(pixels "${health[@]}") != "$full_health" ]]; }
# The krall walks 4 pixels a tick and reaches the player in about three seconds. He aims west
# of himself, at (200, 300), where it comes along, and fires until it bleeds; hit, it comes on
# and bites him. From CAMPAIGN at (388, 364) the cursor goes 4 pixels a nudge of 3.
nudge -3 0 47
nudge 0 -3 16
xdotool mousedown 1
waitfor 20 bloodied || { xdotool mouseup 1; fail "no blood west of the player: $(red_points "$(pixels "${region[@]}")") red points"; }
xdotool mouseup 1
waitfor 15 hurt || fail "no enemy came at the player and hurt him"
kill -0 "$program" || fail "the fight ended the program"
grep -q "Internal Error" "$work/Log.txt" && fail "the fight raised an internal error"

kill -TERM "$program"
wait "$program" || true
program=
echo "enemy smoke: the krall of the first map, shot on its way, bleeds, comes at the player and hurts him"

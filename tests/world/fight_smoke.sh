#!/usr/bin/env bash
# The fight on the first map in the real program under Xvfb, on a test copy of the map built
# as a shooting ground (with_first_map_arena): NEW GAME, CAMPAIGN and a name start it; the
# console's gosu, typed while the opening message holds the world still, keeps the player alive
# through the run, and the twenty points a new character starts with are spent on the character
# screen, so the HUD's red LEVEL UP goes out. Aimed west, the held left button shoots the bugs of
# the corridor as they wander, bleed and come at the player, biting him, and the reloads come by
# themselves, until the kills have earned the 300 experience of level 2 and LEVEL UP is back.
# Aimed north, the shots reach the krall pinned there: screenshots show its blood, then its
# corpse and a blood decal where it stood. Last, the cursor goes over the corridor until it
# rests on an item a kill left, and a screenshot shows the item's hover box.
# Usage: fight_smoke.sh <game folder with zentharo> <xwd_pixel> <mkdata> <content folder>
set -euo pipefail
source "$(dirname "$0")/../smoke/program_run.sh"
# A bug of level 2 has 16 life, which one shot takes, and is worth 6 experience. Level 2 takes
# 300, so LEVEL UP shows only after 50 bugs have died; five bugs more leave the last ones easy to
# find. Each kill drops loot in 27 of 150 rolls: the chance that 50 kills leave nothing is
# (123/150)^50, about one run in 20,000.
with_first_map_arena 2 55

start_program
waitfor 120 logged "Game loaded succesfully" || fail "the images never finished loading"
sleep 1
window=$(xdotool search --onlyvisible --name '^Zentharo$' | head -n1) || fail "no window named Zentharo"
xdotool windowfocus "$window" 2>/dev/null || true

# view_points <x0> <x1> <y0> <y1> <step>: the window points of a rectangle of the view.
view_points() {
    local x y
    for ((y = $3; y < $4; y += $5)); do for ((x = $1; x < $2; x += $5)); do echo $((x + 112)) $((y + 84)); done; done
}
# count <test> <pixels>: how many of the points pass the colour test.
count() {
    local test
    case $1 in
    red) test='$1 > 90 && $1 > 2 * $2 && $1 > 2 * $3' ;;
    sandy) test='$1 > 120 && $2 > 0.7 * $1 && $3 < 0.85 * $2 && $1 >= $2' ;; # the krall's skin
    esac
    awk "$test { n++ } END { print n + 0 }" <<<"$2"
}
# The HUD's LEVEL UP, centred at (750, 575) in red.
level_up_points=($(view_points 700 800 570 598 2))
level_up_shown() { (($(count red "$(pixels "${level_up_points[@]}")") >= 40)); }

start_campaign hero
sleep 1
kill -0 "$program" || fail "the game screen ended the program"
hold_key grave 0.25
sleep 0.3
console_line gosu
hold_key grave 0.25
sleep 1.5
read_opening_windows

# The character screen (the Game Menu key): with the button held on ACCURACY's "+", at (150, 186)
# from the corner at 6 pixels a nudge of 3, a point goes every eleven ticks; the "+" boxes go
# once none is left, and STRENGTH's white box at (150, 157) with them (the day and night cycle
# may dim its white a little).
hold_key space 0.15
sleep 0.3
cursor_to_corner
nudge 3 0 25
nudge 0 3 31
sleep 0.3
points_left() { awk '$1 > 200 && $2 > 200 && $3 > 200 { n++ } END { exit n == 0 }' <<<"$(pixels $((150 + 112)) $((157 + 84)))"; }
points_left || fail "the character screen shows no free points to spend"
xdotool mousedown 1
points_spent() { ! points_left; }
waitfor 20 points_spent || { xdotool mouseup 1; fail "the held button did not spend the free points"; }
xdotool mouseup 1
hold_key space 0.15
sleep 0.3
level_up_shown && fail "LEVEL UP still shows with every point spent"

# West: from the corner down to (0, 300), at 4 pixels a nudge of 3, beyond the corridor's west
# wall, where no item can lie under the cursor (an item under it takes the button from the gun).
cursor_to_corner
nudge 0 3 75
health_points=($(view_points 22 70 555 570 2))
health=$(pixels "${health_points[@]}")
# A bite shows as a new health figure; the level-up's own health is told apart by reading the
# figure before looking for LEVEL UP.
hurt=
deadline=$((SECONDS + 80))
xdotool mousedown 1
while true; do
    changed=
    [[ $(pixels "${health_points[@]}") != "$health" ]] && changed=1
    level_up_shown && break
    [[ -n $changed ]] && hurt=1
    ((SECONDS < deadline)) || { xdotool mouseup 1; fail "the kills never showed LEVEL UP"; }
    sleep 0.2
done
xdotool mouseup 1
[[ -n $hurt ]] || fail "no bug came at the player and hurt him"
kill -0 "$program" || fail "the fight ended the program"

# North: to (400, 0), the krall's way through the gap in the wall. Its picture is 80 pixels
# square at (410, 20); what it drops falls at (450, 60), so its skin is counted only outside
# that corner. It turns where it stands while it lives; its corpse lies still. Short bursts, so
# no shot flies through the picture while it is looked at.
body=($(view_points 410 490 20 60 2) $(view_points 410 450 60 100 2))
spot=("${body[@]}" $(view_points 450 490 60 100 2))
skin() { count sandy "$(head -n $((${#body[@]} / 2)) <<<"$1")"; }
cursor_to_corner
nudge 3 0 100
sleep 0.3
alive=$(pixels "${spot[@]}")
(($(skin "$alive") >= 40)) || fail "no krall stands north of the player"
turned() { [[ $(pixels "${spot[@]}") != "$alive" ]]; }
waitfor 3 turned || fail "the pinned krall does not turn while it lives"
before=$(find "$work" -maxdepth 1 -name 'screen*.bmp' | wc -l)
shot $before
bled=
# Still over a second: a living krall turns to one of 36 headings every tick.
krall_lies_dead() {
    local first second third
    first=$(pixels "${spot[@]}")
    sleep 0.5
    second=$(pixels "${spot[@]}")
    sleep 0.5
    third=$(pixels "${spot[@]}")
    nearly_same "$first" "$second" && nearly_same "$second" "$third" &&
        (($(skin "$third") >= 40 && $(count red "$third") >= 40))
}
for ((burst = 0; burst < 15; burst++)); do
    xdotool mousedown 1
    if [[ -z $bled ]] && waitfor 2 eval '(($(count red "$(pixels "${spot[@]}")") >= 40))'; then
        bled=$((before + 1))
        shot $bled
    fi
    sleep 0.6
    xdotool mouseup 1
    sleep 0.5
    krall_lies_dead && break
done
xdotool mouseup 1
[[ -n $bled ]] || fail "the shots at the krall drew no blood"
krall_lies_dead || fail "the krall was not shot dead"
dead=$((bled + 1))
shot $dead
spot_view=($(printf '%s %s\n' "${spot[@]}" | awk '{ print $1 - 112, $2 - 84 }'))
shot_matches "$work/screen$dead.bmp" "${spot_view[@]}" || fail "screen$dead.bmp is not what the window shows"
# The screenshots: first the krall stands there unhurt; then it bleeds; then its corpse lies
# there in a blood decal, the blood of the hits long gone.
unhurt=$(bmp_pixels "$work/screen$before.bmp" "${spot_view[@]}")
bleeding=$(bmp_pixels "$work/screen$bled.bmp" "${spot_view[@]}")
corpse=$(bmp_pixels "$work/screen$dead.bmp" "${spot_view[@]}")
(($(skin "$unhurt") >= 40 && $(count red "$unhurt") < 40)) ||
    fail "screen$before.bmp does not show the krall unhurt"
(($(count red "$bleeding") >= 40)) || fail "screen$bled.bmp shows no blood on the krall"
(($(skin "$corpse") >= 40 && $(count red "$corpse") >= 40)) ||
    fail "screen$dead.bmp shows no corpse in a blood decal where the krall stood"

# An item a kill left: the cursor goes over the corridor on a 40-pixel grid, finer than an
# item's 48, until the hover box shows. Beside the cursor at (x, y) the box's panel adds grey
# (58 to each channel) to what lies under it, and its top edge, in row y from x − 2 on, green
# and blue (0, 128, 64) more: the look right of the crosshair, against a screenshot of the
# corridor with the cursor in the corner, tells the box from a bug walking by or blood.
probes() { # probes <view x> <view y>: view points on the box's top edge, then in its panel
    local x
    for ((x = $1 + 10; x <= $1 + 24; x += 2)); do echo "$x" "$2"; done
    for ((x = $1 + 10; x <= $1 + 24; x += 2)); do echo "$x" $(($2 + 6)); done
}
window_points() { awk '{ print $1 + 112, $2 + 84 }'; }
box_came() { # box_came <pixels without the box> <pixels with it>
    paste <(echo "$1") <(echo "$2") | awk '
        function up(a, b, by) { return b >= (a + by > 255 ? 255 : a + by) }
        NR <= 8 && up($1, $4, 40) && $4 - $1 <= 90 && up($2, $5, 150) && up($3, $6, 100) { edge++ }
        NR > 8 && up($1, $4, 40) && up($2, $5, 40) && up($3, $6, 40) { panel++ }
        END { exit !(edge >= 6 && panel >= 6) }'
}
grid=()
for y in 280 320 360 400; do
    if ((y % 80 == 0)); then xs=$(seq 460 -40 100); else xs=$(seq 100 40 460); fi
    for x in $xs; do grid+=("$x $y"); done
done
cursor_to_corner
sleep 0.3
bare=$((dead + 1))
shot $bare
grid_probes=$(for point in "${grid[@]}"; do probes $point; done)
bare_probes=$(bmp_pixels "$work/screen$bare.bmp" $grid_probes)
nudge 3 0 25
nudge 0 3 70
found=
for ((i = 0; i < ${#grid[@]}; i++)); do
    read -r x y <<<"${grid[i]}"
    if ((i > 0)); then
        read -r px py <<<"${grid[i - 1]}"
        ((x > px)) && nudge 3 0 10
        ((x < px)) && nudge -3 0 10
        ((y > py)) && nudge 0 3 10
    fi
    sleep 0.15
    bare_here=$(sed -n "$((16 * i + 1)),$((16 * i + 16))p" <<<"$bare_probes")
    box_here() { box_came "$bare_here" "$(pixels $(probes "$x" "$y" | window_points))"; }
    # A busy machine may still be moving the cursor: the box must stay once it has come to rest.
    if box_here && sleep 0.3 && box_here; then
        found="$x $y"
        break
    fi
done
[[ -n $found ]] || fail "no item the kills left shows a hover box anywhere in the corridor"
hovered=$((bare + 1))
shot $hovered
box_came "$(bmp_pixels "$work/screen$bare.bmp" $(probes $found))" \
    "$(bmp_pixels "$work/screen$hovered.bmp" $(probes $found))" ||
    fail "screen$hovered.bmp shows no hover box over the item at ($found)"
kill -0 "$program" || fail "the hover ended the program"
grep -q "Internal Error" "$work/Log.txt" && fail "the fight raised an internal error"

kill -TERM "$program"
wait "$program" || true
program=
grep -q "You are IMMORTAL now!" "$work/Log.txt" || fail "the console's log has no gosu"
echo "fight smoke: the bugs shot on the first map bled, bit the player and died, and the kills showed" \
    "LEVEL UP; the krall shot dead left its corpse in a blood decal; an item a kill left at ($found)" \
    "showed its hover box"

#!/usr/bin/env bash
# The real program in a real window under Xvfb, on the built game content: it starts windowed,
# loads its images behind the loading screen and shows the menu with its smoke; F1 writes a
# screenshot of what the window shows and Esc keeps the menu; NEW GAME, CAMPAIGN and a typed
# name start the first map, whose floor and scenery a screenshot shows; W walks and Left Shift
# with W runs, scrolling the world under the player; the mouse turns him; released, the picture
# holds still, and S walks him back so it moves again (a program that stopped drawing cannot
# pass); the HUD shows health and energy; the held left button fires shots with the muzzle
# flash, the emptied clip reloads, and Esc opens the pause menu that RETURN closes; the console
# opens with the grave accent and echoes a line; a campaign whose first map is damaged shows the
# "Map damaged!" box over the menu until OK; the first map's load saves the character, and the
# program started again loads it through CONTINUE and the file list; SIGTERM and SIGINT end it through the normal
# shutdown, which writes Config.ini and the log.
# Usage: program_smoke.sh <game folder with zentharo> <xwd_pixel>
set -euo pipefail
source "$(dirname "$0")/../smoke/program_run.sh"

start_program
grep -q "Windowed mode" "$work/Log.txt" || fail "the program did not start windowed"
see_loading_screen
waitfor 120 logged "Game loaded succesfully" || fail "the images never finished loading"

# A borderless 800×600 window centred on 1024×768 has its top-left at (112, 84). Above y 150
# the menu's background never has smoke over it, so it holds still from tick to tick.
sleep 1
first=$(pixels 512 134 812 184 212 234)
[[ $first != *"0 0 0"* ]] || fail "the window shows black where the menu should be: $first"
[[ $first != *"64 71 85"* ]] || fail "the loading screen is still showing: $first"
sleep 0.5
[[ $(pixels 512 134 812 184 212 234) == "$first" ]] || fail "the menu background does not hold still"

# Lower down the smoke rises: a band of points there changes from one look to the next.
band=()
for x in $(seq 132 40 892); do band+=("$x" 600 "$x" 630); done
smoke_moves() {
    local before after
    before=$(pixels "${band[@]}")
    sleep 0.3
    after=$(pixels "${band[@]}")
    [[ $before != "$after" ]]
}
waitfor 5 smoke_moves || fail "no smoke moves over the menu"

window=$(xdotool search --onlyvisible --name '^Zentharo$' | head -n1) || fail "no window named Zentharo"
xdotool windowfocus "$window" 2>/dev/null || true
grep -q "FMod Error\|not found!" "$work/Log.txt" && fail "the menu music did not start"

xdotool key F1
waitfor 5 test -s "$work/screen0.bmp" || fail "F1 wrote no screen0.bmp"
shot_matches "$work/screen0.bmp" 400 50 700 100 100 150 20 20 ||
    fail "screen0.bmp does not show the menu the window shows"
xdotool key Escape
sleep 0.5
kill -0 "$program" || fail "F1 or Esc on the main menu ended the program"

start_campaign hero
sleep 1
kill -0 "$program" || fail "the game screen ended the program"

# Points of the world around the player, in the window, clear of the HUD and of the player at
# the centre; `world` holds them on the screen.
world_in_window=()
for x in 50 150 250 550 650 750; do world_in_window+=("$x" 50 "$x" 150 "$x" 450); done
world=()
for ((i = 0; i < ${#world_in_window[@]}; i += 2)); do
    world+=($((world_in_window[i] + 112)) $((world_in_window[i + 1] + 84)))
done

# F1 on the first map: the screenshot shows the floor and the scenery around the player, the
# same picture the window shows.
xdotool key F1
waitfor 5 test -s "$work/screen1.bmp" || fail "F1 on the game screen wrote no screen1.bmp"
shot_matches "$work/screen1.bmp" "${world_in_window[@]}" 700 500 200 400 600 100 ||
    fail "screen1.bmp does not show the game the window shows"
grid=()
for ((y = 0; y < 600; y += 8)); do for ((x = 0; x < 800; x += 8)); do grid+=("$x" "$y"); done; done
colours=$(bmp_pixels "$work/screen1.bmp" "${grid[@]}" | sort -u | wc -l)
((colours > 50)) || fail "screen1.bmp has only $colours colours: no floor and scenery"

# Walking: the world scrolls under the player.
before=$(pixels "${world[@]}")
xdotool keydown w sleep 0.6 keyup w
sleep 0.3
after=$(pixels "${world[@]}")
[[ $before != "$after" ]] || fail "W did not scroll the world"

# Running: Left Shift with W scrolls it on.
xdotool keydown Shift_L keydown w sleep 0.6 keyup w keyup Shift_L
sleep 0.3
[[ $(pixels "${world[@]}") != "$after" ]] || fail "running did not scroll the world"

# Turning: the player's picture at the centre changes as the mouse goes round him.
centre=(505 340 512 348 520 356 497 360 527 372 512 330)
standing=$(pixels "${centre[@]}")
for ((i = 0; i < 40; i++)); do xdotool mousemove_relative -- 6 4 sleep 0.01; done
sleep 0.4
[[ $(pixels "${centre[@]}") != "$standing" ]] || fail "the player did not turn to the mouse"

# Standing, the picture around him holds still once the camera has settled; walking back with S
# moves it again, which a program that hung or stopped drawing cannot do.
holds_still() {
    local first
    first=$(pixels "${world[@]}")
    sleep 0.3
    [[ $(pixels "${world[@]}") == "$first" ]]
}
waitfor 10 holds_still || fail "the world kept moving after the player stopped"
still=$(pixels "${world[@]}")
xdotool keydown s sleep 0.6 keyup s
sleep 0.3
[[ $(pixels "${world[@]}") != "$still" ]] || fail "S did not walk the player back: the picture stood still"
kill -0 "$program" || fail "walking ended the program"

# Firing, aimed east with the crosshair at (700, 300): the game moves its cursor twice a tick,
# a raw motion of 3 by 4 pixels.
cursor_to_corner
nudge 3 0 175
nudge 0 3 75
sleep 1
# The HUD shows health in red and energy in azure.
hud=()
for ((y = 540; y < 600; y++)); do for ((x = 0; x < 140; x++)); do hud+=("$x" "$y"); done; done
hud_colours=$(bmp_pixels "$work/screen1.bmp" "${hud[@]}" | sort -u)
grep -qx "175 33 3" <<<"$hud_colours" || fail "the HUD shows no health in red"
grep -qx "0 128 255" <<<"$hud_colours" || fail "the HUD shows no energy in azure"
# brightness <file> <x0 y0 x1 y1>: the sum of the screenshot's channels over every other pixel.
brightness() {
    local points=() x y
    for ((y = $3; y < $5; y += 2)); do for ((x = $2; x < $4; x += 2)); do points+=("$x" "$y"); done; done
    bmp_pixels "$1" "${points[@]}" | awk '{ s += $1 + $2 + $3 } END { print s }'
}
lane=(440 230 680 400)   # east of the player, where the shots fly
muzzle=(400 260 520 380) # where the flash's light shines
# The ammunition count of the HUD, in the window; the clip is full before the first shot.
ammo=()
for y in 647 651 655 659; do for x in 250 254 258 262 266 270; do ammo+=("$x" "$y"); done; done
full=$(pixels "${ammo[@]}")
xdotool key F1
waitfor 5 test -s "$work/screen2.bmp" || fail "F1 before firing wrote no screen2.bmp"
quiet_lane=$(brightness "$work/screen2.bmp" "${lane[@]}")
quiet_muzzle=$(brightness "$work/screen2.bmp" "${muzzle[@]}")
# Held, the left button fires: of twelve screenshots most show shots in the lane, and one at
# least catches the flash of the three ticks after a shot.
xdotool mousedown 1
shots=0 flashes=0
for n in $(seq 3 14); do
    xdotool key F1
    waitfor 5 test -s "$work/screen$n.bmp" || fail "F1 while firing wrote no screen$n.bmp"
    sleep 0.2
    [[ $(brightness "$work/screen$n.bmp" "${lane[@]}") != "$quiet_lane" ]] && shots=$((shots + 1))
    (($(brightness "$work/screen$n.bmp" "${muzzle[@]}") * 100 > quiet_muzzle * 105)) && flashes=$((flashes + 1))
done
((shots >= 6)) || fail "only $shots of 12 screenshots show shots east of the player"
((flashes >= 1)) || fail "no screenshot caught the muzzle flash"
# Still held, the clip empties: the count holds still through the reload's 40 ticks, and once
# released the count is the full clip again.
last=$(pixels "${ammo[@]}")
since=$(date +%s%N)
reloading=
for ((i = 0; i < 300; i++)); do
    now=$(pixels "${ammo[@]}")
    if [[ $now != "$last" ]]; then
        last=$now
        since=$(date +%s%N)
    elif [[ $now != "$full" ]] && (($(date +%s%N) - since > 900000000)); then
        reloading=1
        break
    fi
    sleep 0.05
done
xdotool mouseup 1
[[ -n $reloading ]] || fail "the clip never emptied into a reload"
sleep 2
[[ $(pixels "${ammo[@]}") == "$full" ]] || fail "the reload did not fill the clip"
# Esc opens the pause menu over the world; RETURN, 300 pixels west of the crosshair, closes it.
box=(477 414 530 414)
open=$(pixels "${box[@]}")
xdotool key Escape
sleep 0.6
[[ $(pixels "${box[@]}") != "$open" ]] || fail "Esc did not open the pause menu"
nudge -3 0 75
sleep 0.6
click
sleep 0.6
[[ $(pixels "${box[@]}") == "$open" ]] || fail "RETURN did not close the pause menu"
kill -0 "$program" || fail "firing or the pause menu ended the program"

# The console drops down on the game screen and echoes a line it does not know.
hold_key grave 0.25
sleep 0.3
for key in p i n g; do hold_key "$key" 0.25; done
hold_key Return 0.25
sleep 0.3
stop_program TERM
grep -q $'^.\{9\}ping\r$' "$work/Log.txt" || fail "the console did not echo the typed line"

# The first map's load saved the character; started again, the program lists the save under
# CONTINUE, and OK on the file list loads it and its map.
# The name box may miss a key of a fast typist, so the save is whichever one it made.
saves=("$work"/Save/*.sav)
((${#saves[@]} == 1)) && [[ $(stat -c %s "${saves[0]}") == 5720 ]] ||
    fail "the map load saved no single save of 5,720 bytes: $(ls -la "$work/Save")"
grep -q 'Game saved as ' "$work/Log.txt" || fail "the console never said the game was saved"
start_program
waitfor 120 logged "Game loaded succesfully" || fail "the images never finished loading"
sleep 0.5
# CONTINUE, 29 pixels below NEW GAME; then OK of the file list at (396, 460), which takes the
# first entry when none is chosen.
cursor_to_corner
nudge 0 3 92
nudge 3 0 97
sleep 0.2
click
sleep 0.6
cursor_to_corner
nudge 0 3 115
nudge 3 0 99
sleep 0.2
click
sleep 1
kill -0 "$program" || fail "CONTINUE ended the program"
stop_program TERM
grep -q "Game loaded from .*$(basename "${saves[0]}")" "$work/Log.txt" || fail "CONTINUE did not load the save"

# Once more, on a copy whose first campaign map is damaged: the campaign goes back to the menu
# with the "Map damaged!" box over it, OK closes the box, and Ctrl+C ends the program as from a
# terminal.
head -c 1000 "$work/Maps/Campaign/aircrash.map" >"$work/damaged.map"
mv "$work/damaged.map" "$work/Maps/Campaign/aircrash.map"
start_program
waitfor 120 logged "Game loaded succesfully" || fail "the images never finished loading"
# Points inside the box's panel, (275, 238) size 250 × 110 on the view, where the menu shows
# when no box is open.
panel=(402 334 512 340 622 350 402 418 622 418)
sleep 0.5
menu_look=$(pixels "${panel[@]}")
start_campaign hero
waitfor 5 logged 'Map damaged! "maps\\Campaign\\aircrash.map"' || fail "the damaged map logged no error"
sleep 0.3
box_look=$(pixels "${panel[@]}")
[[ $box_look != "$menu_look" ]] || fail "no box shows over the menu"
sleep 0.3
[[ $(pixels "${panel[@]}") == "$box_look" ]] || fail "the box does not stay until OK"
# OK, x 372 to 425 and y 308 to 333 of the view: from the corner to (400, 320).
cursor_to_corner
nudge 0 3 80
nudge 3 0 100
sleep 0.2
click
sleep 0.5
[[ $(pixels "${panel[@]}") != "$box_look" ]] || fail "OK did not close the box"
kill -0 "$program" || fail "the damaged map ended the program"
stop_program INT

echo "program smoke: windowed start, loading screen, menu with smoke, screenshots of the menu and the first" \
    "map, new campaign with a typed name, walking, running, turning, standing still and walking back," \
    "the HUD, firing with the flash, the reload of an empty clip, the pause menu," \
    "console echo, the autosave loaded again through CONTINUE, a damaged first map's box until OK, SIGTERM and SIGINT shutdowns"

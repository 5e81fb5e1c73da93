#!/usr/bin/env bash
# The real program in a real window under Xvfb, on the built game content: it starts windowed,
# loads its images behind the loading screen and shows the menu with its smoke; F1 writes a
# screenshot of what the window shows and Esc keeps the menu; NEW GAME, CAMPAIGN and a typed
# name start the first map, whose floor and scenery a screenshot shows; its opening trigger's
# message box stands over the player's dialog with his face, and both close at their OKs; W
# walks and Left Shift with W runs, scrolling the world under the player; the mouse turns him;
# released, the picture holds still, and S walks him back so it moves again (a program that
# stopped drawing cannot pass); the HUD shows health and energy; the held left button fires
# shots with the muzzle flash, the emptied clip reloads, Space shows the worn weapon in the item
# panel and closes it again, and Esc opens the pause menu that RETURN closes; the Game Menu key
# opens the skills panel, whose cell under the cursor shows its hover box, and with the
# console's skills cheat a skill is learned, chosen and cast, its picture in a screenshot; the
# console opens with the grave accent and echoes a line, and its commands zoom the view, start
# the rain and the fog, switch the overlay and save its lines; CREDITS rolls its lines; a key
# rebound on OPTIONS reaches Config.ini and walks the player after a restart; a campaign whose first map is
# damaged shows the "Map damaged!" box over the menu until OK; the first map's load saves the
# character, and the program started again loads it through CONTINUE and the file list;
# SIGTERM and SIGINT end it
# through the normal shutdown, which writes Config.ini and the log.
# The enemies of the first map would come at the player and bite him to death long before the
# run is through, so it plays on the map without them; the fights have their own run.
# Usage: program_smoke.sh <game folder with zentharo> <xwd_pixel> <mkdata> <content folder>
set -euo pipefail
source "$(dirname "$0")/../smoke/program_run.sh"
without_first_map_enemies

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

shot 0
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
shot 1 "on the game screen"
shot_matches "$work/screen1.bmp" "${world_in_window[@]}" 700 500 200 400 600 100 ||
    fail "screen1.bmp does not show the game the window shows"
grid=()
for ((y = 0; y < 600; y += 8)); do for ((x = 0; x < 800; x += 8)); do grid+=("$x" "$y"); done; done
colours=$(bmp_pixels "$work/screen1.bmp" "${grid[@]}" | sort -u | wc -l)
((colours > 50)) || fail "screen1.bmp has only $colours colours: no floor and scenery"

# The opening trigger's message box stands over the player's dialog with his face: both stay
# put from one screenshot to the next, and the box's OK and then the dialog's close them.
shot 2
read_opening_windows
shot 3
python3 - "$work" <<'PY' || fail "the message box and the dialog with a face did not show and close"
import struct, sys
def load(n):
    data = open(f"{sys.argv[1]}/screen{n}.bmp", "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    return lambda x, y: data[offset + (599 - y) * 2400 + x * 3: offset + (599 - y) * 2400 + x * 3 + 3]
shown, again, closed = load(1), load(2), load(3)
face = [(x, y) for x in range(228, 275, 3) for y in range(206, 304, 3)]  # left of the box
box = [(x, y) for x in range(280, 520, 6) for y in range(242, 345, 6)]
for name, points in (("face", face), ("box", box)):
    assert all(shown(*p) == again(*p) for p in points), f"the {name} did not stand still"
    changed = sum(shown(*p) != closed(*p) for p in points)
    assert changed > len(points) // 2, f"the {name} did not close ({changed} of {len(points)} changed)"
assert len({shown(*p) for p in face}) >= 8, "no face in the dialog"
assert any(shown(x, y) == b"\0\0\0" for x in range(280, 520) for y in range(262, 300)), "no text in the box"
PY
# Later screenshots count from 2 again.
rm -f "$work/screen2.bmp" "$work/screen3.bmp"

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
control=(40 20 200 120)  # far from the shots: darkens with the day and night cycle alone
# The ammunition count of the HUD, in the window; the clip is full before the first shot.
ammo=()
for y in 647 651 655 659; do for x in 250 254 258 262 266 270; do ammo+=("$x" "$y"); done; done
full=$(pixels "${ammo[@]}")
shot 2 "before firing"
quiet_lane=$(brightness "$work/screen2.bmp" "${lane[@]}")
quiet_muzzle=$(brightness "$work/screen2.bmp" "${muzzle[@]}")
quiet_control=$(brightness "$work/screen2.bmp" "${control[@]}")
# Held, the left button fires: of twelve screenshots most show shots in the lane. The flash
# lights the muzzle for three ticks of the gun's twenty between shots, so screenshots go on
# (as screen15, removed after each look) until one catches it: the muzzle brighter against
# the control area than before firing, whatever the cycle darkened meanwhile.
xdotool mousedown 1
shots=0 flashes=0
shows_flash() {
    local lit dark
    lit=$(brightness "$1" "${muzzle[@]}")
    dark=$(brightness "$1" "${control[@]}")
    ((lit * quiet_control * 100 > quiet_muzzle * dark * 105))
}
for n in $(seq 3 14); do
    shot $n
    sleep 0.2
    [[ $(brightness "$work/screen$n.bmp" "${lane[@]}") != "$quiet_lane" ]] && shots=$((shots + 1))
    shows_flash "$work/screen$n.bmp" && flashes=$((flashes + 1))
done
for ((extra = 0; flashes == 0 && extra < 60; extra++)); do
    shot 15
    sleep 0.2
    shows_flash "$work/screen15.bmp" && flashes=$((flashes + 1))
    rm -f "$work/screen15.bmp"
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

# Space, the character screen key, shows the item panel over the world: the worn MP37's icon
# in the weapon cell, (469, 123) size 84 × 75 on the view, drawn over whatever lies there; the
# screenshot shows it as the window does, and Space again closes the panel.
weapon_cell=()
for ((y = 133; y < 190; y += 8)); do for ((x = 479; x < 545; x += 8)); do weapon_cell+=("$x" "$y"); done; done
weapon_cell_window=()
for ((i = 0; i < ${#weapon_cell[@]}; i += 2)); do
    weapon_cell_window+=($((weapon_cell[i] + 112)) $((weapon_cell[i + 1] + 84)))
done
cell_holds_still() {
    local first
    first=$(pixels "${weapon_cell_window[@]}")
    sleep 0.3
    [[ $(pixels "${weapon_cell_window[@]}") == "$first" ]]
}
waitfor 10 cell_holds_still || fail "the world under the weapon cell kept moving"
closed_look=$(pixels "${weapon_cell_window[@]}")
hold_key space 0.2
panel_open() { [[ $(pixels "${weapon_cell_window[@]}") != "$closed_look" ]] && cell_holds_still; }
waitfor 5 panel_open || fail "Space did not show the worn weapon in the item panel"
open_look=$(pixels "${weapon_cell_window[@]}")
shot 15 "over the item panel"
shot_matches "$work/screen15.bmp" "${weapon_cell[@]}" || fail "screen15.bmp does not show the item panel"
hold_key space 0.2
# The icon is gone: the cell shows the world again, which the day and night cycle and the
# friendly characters walking by may have changed meanwhile.
panel_closed() { ! nearly_same "$(pixels "${weapon_cell_window[@]}")" "$open_look"; }
waitfor 5 panel_closed || fail "Space again did not close the item panel"
# Esc opens the pause menu over the world; RETURN, 300 pixels west of the crosshair, closes it.
box=(477 414 530 414)
open=$(pixels "${box[@]}")
xdotool key Escape
sleep 0.6
paused=$(pixels "${box[@]}")
[[ $paused != "$open" ]] || fail "Esc did not open the pause menu"
nudge -3 0 75
sleep 0.6
click
sleep 0.6
# The world shows again, give or take the day and night cycle's darkening since Esc.
shown=$(pixels "${box[@]}")
[[ $shown != "$paused" ]] && nearly_same "$shown" "$open" || fail "RETURN did not close the pause menu"
kill -0 "$program" || fail "firing or the pause menu ended the program"

# The Game Menu key (space) opens the skills panel over the standing world: Weapon Mastery's
# code shows at the left of the view, and its cell under the cursor lights up with the hover box
# beside it. With the panel open the cursor moves three times a tick: a motion of 3 moves it 6.
band() { # band <view x0> <x1> <y0> <y1>: window points every 2 pixels
    local x y
    for ((y = $3; y <= $4; y += 2)); do for ((x = $1; x <= $2; x += 2)); do echo $((x + 112)) $((y + 84)); done; done
}
# F1 writes the first free number: the screenshots above hold 0 to k − 1.
k=$(find "$work" -maxdepth 1 -name 'screen*.bmp' | wc -l)
wm_code=($(band 136 160 227 243))
closed_look=$(pixels "${wm_code[@]}")
hold_key space 0.15
sleep 0.3
panel_look=$(pixels "${wm_code[@]}")
[[ $panel_look != "$closed_look" ]] || fail "the Game Menu key showed no skills panel"
# The box over the world right of the cell, and the cell itself.
box_points=(412 404 512 414 262 329)
cursor_to_corner
sleep 0.3
no_box=$(pixels "${box_points[@]}")
# Weapon Mastery's cell, (130, 227) size 36 × 30: from the corner to (150, 240).
nudge 3 0 25
nudge 0 3 40
sleep 0.3
[[ $(pixels "${box_points[@]}") != "$no_box" ]] || fail "no hover box over Weapon Mastery"
shot $k "over the skills panel"
shot_matches "$work/screen$k.bmp" 132 229 300 320 400 330 145 230 ||
    fail "screen$k.bmp does not show the skills panel the window shows"

# A skill is learned, chosen and cast once the character may learn: the console's "skills" cheat
# opens the whole tree. Mind Storm's cell, (208, 276): 13 and 9 steps on from Weapon Mastery.
hold_key grave 0.25
for key in s k i l l s; do hold_key "$key" 0.25; done
hold_key Return 0.25
hold_key grave 0.25
# While the console slides up the control stands still and the cursor moves slower.
sleep 1.5
nudge 3 0 13
nudge 0 3 9
sleep 0.3
ms_level=($(band 229 241 294 304))
unlearned=$(pixels "${ms_level[@]}")
click
sleep 0.5
[[ $(pixels "${ms_level[@]}") != "$unlearned" ]] || fail "a left click learned no Mind Storm"
xdotool mousedown 3 sleep 0.15 mouseup 3
sleep 0.3
[[ $(pixels 319 374) == "255 0 0" ]] || fail "a right click did not frame Mind Storm as the active skill"
hold_key space 0.15
sleep 0.3
[[ $(pixels "${wm_code[@]}") != "$panel_look" ]] || fail "the Game Menu key did not close the panel"
# Mind Storm's grid of grey lines, white fading to black, turns by the player for two seconds.
shot $((k + 1)) "before the cast"
xdotool mousedown 3 sleep 0.15 mouseup 3 sleep 0.2 key F1
waitfor 5 test -s "$work/screen$((k + 2)).bmp" || fail "F1 after the cast wrote no screen$((k + 2)).bmp"
grid=()
for ((y = 150; y < 350; y += 2)); do for ((x = 250; x < 550; x += 2)); do grid+=("$x" "$y"); done; done
grey() { bmp_pixels "$1" "${grid[@]}" | awk '$1 == $2 && $2 == $3 && $1 >= 100 { n++ } END { print n + 0 }'; }
grey_before=$(grey "$work/screen$((k + 1)).bmp")
grey_after=$(grey "$work/screen$((k + 2)).bmp")
((grey_after > grey_before + 100)) ||
    fail "screen$((k + 2)).bmp shows no Mind Storm grid ($grey_before grey points before, $grey_after after)"

# The console drops down on the game screen and echoes a line it does not know.
hold_key grave 0.25
sleep 0.3
for key in p i n g; do hold_key "$key" 0.25; done
hold_key Return 0.25
sleep 0.3

# The console's commands change the game under the open panel: the zoom, rain streaks and a
# white fog; the overlay switch answers, and the console's lines go to ConsoleLog.txt.
# F1 writes the first free number: the screenshots above hold 0 to s − 1.
s=$(find "$work" -maxdepth 1 -name 'screen*.bmp' | wc -l)
shot $s
console_line "gm_scale 1.5"
shot $((s + 1))
read -r strong _ _ <<<"$(compare_shots $s $((s + 1)))"
((strong > 5000)) || fail "gm_scale 1.5 did not zoom the picture ($strong pixels changed)"
console_line "gm_rain 20"
# The streaks live a few ticks each and fall anywhere, so a few shots are taken: one of them
# must show many.
n=$((s + 1)) most=0
for ((try = 0; try < 6 && most <= 300; try++)); do
    shot $((++n))
    read -r strong _ _ <<<"$(compare_shots $((s + 1)) $n)"
    ((strong > most)) && most=$strong
    sleep 0.2
done
((most > 300)) || fail "gm_rain 20 drew no streaks (at most $most pixels changed)"
console_line "gm_fog 100"
shot $((n + 1))
read -r _ before after <<<"$(compare_shots $n $((n + 1)))"
((after > before + 40)) || fail "gm_fog 100 laid no white veil (brightness $before to $after)"
console_line "dev_info on"
console_line "con_save"
waitfor 3 test -s "$work/ConsoleLog.txt" || fail "con_save wrote no ConsoleLog.txt"
grep -q $'^"gm_fog" has been changed to 100.\r$' "$work/ConsoleLog.txt" ||
    fail "ConsoleLog.txt lacks the console's lines"
# The overlay's three lines at the top left of the view, once the console has slid up: the
# rain stops first so that no streak falls there, and the same corner with the overlay off
# shows what the world alone draws. A strip further right, clear of the text, shows that
# only the corner changed.
console_line "gm_rain 0"
hold_key grave 0.25
sleep 1.5
shot $((n + 2))
hold_key grave 0.25
sleep 0.5
console_line "dev_info off"
hold_key grave 0.25
sleep 1.5
shot $((n + 3))
overlay=$(region_changes $((n + 2)) $((n + 3)) 0 0 170 34)
elsewhere=$(region_changes $((n + 2)) $((n + 3)) 560 0 730 34)
((overlay > 150 && elsewhere < overlay / 4)) ||
    fail "dev_info on drew no overlay at the top left ($overlay pixels changed there, $elsewhere elsewhere)"
stop_program TERM
grep -q $'^.\{9\}ping\r$' "$work/Log.txt" || fail "the console did not echo the typed line"
grep -q $'^.\{9\}"dev_info" has been set to on.\r$' "$work/Log.txt" || fail "dev_info on did not answer"
grep -q $'^.\{9\}Console logfile has been saved to ".*ConsoleLog.txt".\r$' "$work/Log.txt" ||
    fail "con_save did not say where it saved"

# CREDITS, from the corner to (400, 428) on the menu: the lines roll up over the picture,
# a screenshot shows them, and Esc leads back to the menu.
start_program
waitfor 120 logged "Game loaded succesfully" || fail "the images never finished loading"
sleep 0.5
cursor_to_corner
nudge 0 3 107
nudge 3 0 100
sleep 0.2
click
column=()
for ((y = 100; y < 680; y += 3)); do column+=(512 "$y"); done
rolling() {
    local before
    before=$(pixels "${column[@]}")
    sleep 1
    [[ $(pixels "${column[@]}") != "$before" ]]
}
sleep 1
# A busy machine may miss the first click on the menu: it is given once more.
rolling || { click && sleep 1 && rolling; } || fail "CREDITS shows no rolling lines"
shots_before=$(ls "$work"/screen*.bmp 2>/dev/null | wc -l)
shot $shots_before "on the credits"
xdotool key Escape
sleep 0.6
# OPTIONS, at (400, 400) on the menu. The options screen moves its cursor three times a tick,
# so a raw step of 3 moves it 6 pixels: up to "Change Controls" at y 316, and after the eight
# keys down to OK at y 478. Up is bound to I; the other seven keep their defaults.
cursor_to_corner
nudge 0 3 100
nudge 3 0 100
sleep 0.2
click
sleep 0.6
nudge 0 -3 14
sleep 0.2
click
sleep 1.2
for key in a d i s Shift_L q r space; do
    hold_key "$key" 0.2
    sleep 1
done
nudge 0 3 27
sleep 0.2
click
sleep 0.6
stop_program TERM
grep -q $'^Forward=I\r$' "$work/Config.ini" || fail "the key captured on OPTIONS did not reach Config.ini"
grep -q $'^Run=Left Shift\r$' "$work/Config.ini" || fail "OPTIONS lost the run key"
# After a restart I walks the player.
start_program
waitfor 120 logged "Game loaded succesfully" || fail "the images never finished loading"
start_campaign hero
sleep 1.5
read_opening_windows
before=$(pixels "${world[@]}")
xdotool keydown i sleep 0.6 keyup i
sleep 0.3
[[ $(pixels "${world[@]}") != "$before" ]] || fail "I, bound on OPTIONS, did not walk after a restart"
kill -0 "$program" || fail "the rebound game ended the program"
stop_program TERM

# The first map's load saved the character; started again, the program lists the save under
# CONTINUE, and OK on the file list loads it and its map.
# The name box may miss a key of a fast typist, and the runs above started campaigns more than
# once, so the saves are whichever ones they made; the file list shows them by name, the first
# one first.
# The game folder ships saves of its own, which the list would show before these: they are set
# aside, so the saves checked and loaded are the ones the runs made.
for shipped in "$game"/Save/*.sav; do rm -f "$work/Save/$(basename "$shipped")"; done
saves=("$work"/Save/*.sav)
[[ -e ${saves[0]} ]] || fail "the map load saved no game: $(ls -la "$work/Save")"
for save in "${saves[@]}"; do
    [[ $(stat -c %s "$save") == 5720 ]] || fail "$(basename "$save") is not a save of 5,720 bytes"
done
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
    "map, new campaign with a typed name, the opening message box over a dialog with a face, walking," \
    "running, turning, standing still and walking back, the HUD, firing with the flash, the reload of" \
    "an empty clip, the item panel, the pause menu, the skills panel with its hover box and a cast," \
    "console echo, zoom, rain and fog from the console, dev_info, con_save, the credits rolling, a key" \
    "rebound on OPTIONS walking after a restart, the autosave loaded again through CONTINUE," \
    "a damaged first map's box" \
    "until OK, SIGTERM and SIGINT shutdowns"

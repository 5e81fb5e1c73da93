#!/usr/bin/env bash
# The real program in a real window under Xvfb, on the built game content: it starts windowed,
# loads its images behind the loading screen and shows the menu with its smoke; F1 writes a
# screenshot of what the window shows and Esc keeps the menu; NEW GAME, CAMPAIGN and a typed
# name start the first map, whose floor and scenery a screenshot shows; W walks and Left Shift
# with W runs, scrolling the world under the player; the mouse turns him; released, the picture
# holds still, and S walks him back so it moves again (a program that stopped drawing cannot
# pass); the Game Menu key opens the skills panel, whose cell under the cursor shows its hover
# box, and with the console's skills cheat a skill is learned, chosen and cast, its picture in a
# screenshot; the console opens with the grave accent and echoes a line; a campaign whose first map
# is damaged shows the "Map damaged!" box over the menu until OK; SIGTERM and SIGINT end it
# through the normal shutdown, which writes Config.ini and the log.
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

# The Game Menu key (space) opens the skills panel over the standing world: Weapon Mastery's
# code shows at the left of the view, and its cell under the cursor lights up with the hover box
# beside it. With the panel open the cursor moves three times a tick: a motion of 3 moves it 6.
band() { # band <view x0> <x1> <y0> <y1>: window points every 2 pixels
    local x y
    for ((y = $3; y <= $4; y += 2)); do for ((x = $1; x <= $2; x += 2)); do echo $((x + 112)) $((y + 84)); done; done
}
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
xdotool key F1
waitfor 5 test -s "$work/screen2.bmp" || fail "F1 over the skills panel wrote no screen2.bmp"
shot_matches "$work/screen2.bmp" 132 229 300 320 400 330 145 230 ||
    fail "screen2.bmp does not show the skills panel the window shows"

# A skill is learned, chosen and cast once the character may learn: the console's "skills" cheat
# opens the whole tree. Mind Storm's cell, (208, 276): 13 and 9 steps on from Weapon Mastery.
if grep -aq "All skills are active now!" "$work/zentharo"; then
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
    xdotool key F1
    waitfor 5 test -s "$work/screen3.bmp" || fail "F1 before the cast wrote no screen3.bmp"
    xdotool mousedown 3 sleep 0.15 mouseup 3 sleep 0.2 key F1
    waitfor 5 test -s "$work/screen4.bmp" || fail "F1 after the cast wrote no screen4.bmp"
    grid=()
    for ((y = 150; y < 350; y += 2)); do for ((x = 250; x < 550; x += 2)); do grid+=("$x" "$y"); done; done
    grey() { bmp_pixels "$1" "${grid[@]}" | awk '$1 == $2 && $2 == $3 && $1 >= 100 { n++ } END { print n + 0 }'; }
    grey_before=$(grey "$work/screen3.bmp")
    grey_after=$(grey "$work/screen4.bmp")
    ((grey_after > grey_before + 100)) ||
        fail "screen4.bmp shows no Mind Storm grid ($grey_before grey points before, $grey_after after)"
else
    echo "note: this build has no console skills cheat; the panel was opened and described, not learned from"
    hold_key space 0.15
    sleep 0.3
    [[ $(pixels "${wm_code[@]}") != "$panel_look" ]] || fail "the Game Menu key did not close the panel"
fi

# The console drops down on the game screen and echoes a line it does not know.
hold_key grave 0.25
sleep 0.3
for key in p i n g; do hold_key "$key" 0.25; done
hold_key Return 0.25
sleep 0.3
stop_program TERM
grep -q $'^.\{9\}ping\r$' "$work/Log.txt" || fail "the console did not echo the typed line"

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
    "the skills panel with its hover box, console echo, a damaged first map's box until OK, SIGTERM and SIGINT shutdowns"

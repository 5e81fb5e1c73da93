#!/usr/bin/env bash
# The real program in a real window under Xvfb, on the built game content: what only a real
# window shows. It starts windowed, with no sound device playing in silence; the loading
# screen shows, then the menu with its smoke rising; F1 writes a screenshot of the frame the
# window shows; the mouse and the keys, through the X server and SDL, choose NEW GAME and
# CAMPAIGN, type a name, close the first map's opening message box and dialog at their OKs,
# walk the player with I (the forward key the player's Config.ini names) and turn him with the
# mouse; the grave accent opens the console, where a typed con_save (the minus key with a shift
# key held) writes ConsoleLog.txt; SIGTERM ends the program through the normal shutdown, which
# writes Config.ini and the log. A second run, on its menu, ends the same way at the window's
# close, as a window manager's close button asks for it.
# What the game does with that input is checked headless, by the replays and the unit tests.
# The enemies of the first map would come at the player, so it plays on the map without them.
# Usage: program_smoke.sh <game folder with zentharo> <xwd_pixel> <mkdata> <content folder>
set -euo pipefail
source "$(dirname "$0")/../smoke/program_run.sh"
without_first_map_enemies
# The player's own forward key: the key names Config.ini gives at start-up drive the walk.
sed -i $'s/^Forward=w\r$/Forward=i\r/' "$work/Config.ini"
grep -q $'^Forward=i\r$' "$work/Config.ini" || fail "Config.ini holds no forward key to rebind"

start_program
grep -q "Windowed mode" "$work/Log.txt" || fail "the program did not start windowed"
see_loading_screen
waitfor 120 logged "Game loaded succesfully" || fail "the images never finished loading"

# A borderless 800×600 window centred on 1024×768 has its top-left at (112, 84). Above y 150
# the menu's background never has smoke over it, so it holds still from tick to tick.
background=(512 134 812 184 212 234)
menu_shows() {
    local first
    first=$(pixels "${background[@]}")
    [[ $first != *"0 0 0"* && $first != *"64 71 85"* ]] || return 1
    sleep 0.2
    [[ $(pixels "${background[@]}") == "$first" ]]
}
waitfor 30 menu_shows || fail "the window does not show the menu's still background: $(pixels "${background[@]}" | tr '\n' ,)"

# Lower down the smoke rises: a band of points there changes from one look to the next.
band=()
for x in $(seq 132 40 892); do band+=("$x" 600 "$x" 630); done
smoke_moves() {
    local before
    before=$(pixels "${band[@]}")
    sleep 0.3
    [[ $(pixels "${band[@]}") != "$before" ]]
}
waitfor 15 smoke_moves || fail "no smoke moves over the menu"

window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Zentharo$' | head -n1) || fail "no window named Zentharo"
xdotool windowfocus "$window" 2>/dev/null || true
# Without a sound device the mixer plays in silence, and the menu music starts as with one.
grep -q "FMod Error\|not found!" "$work/Log.txt" && fail "the menu music did not start"
grep -q "SDL_OpenAudioDevice\|SDL audio" "$work/out" && echo "note: no sound device; the run played in silence"

shot 0 "on the menu"
shot_matches "$work/screen0.bmp" 400 50 700 100 100 150 20 20 ||
    fail "screen0.bmp does not show the menu the window shows"

start_campaign hero

# F1 on the first map, under the opening message box that holds the world still: the
# screenshot shows the floor and the scenery around the player as the window does.
waitfor 30 message_box_shows || fail "the first map shows no opening message box"
world_in_window=()
for x in 50 150 250 550 650 750; do world_in_window+=("$x" 50 "$x" 150 "$x" 450); done
shot 1 "on the game screen"
shot_matches "$work/screen1.bmp" "${world_in_window[@]}" 700 500 200 400 600 100 ||
    fail "screen1.bmp does not show the game the window shows"
grid=()
for ((y = 0; y < 600; y += 8)); do for ((x = 0; x < 800; x += 8)); do grid+=("$x" "$y"); done; done
colours=$(bmp_pixels "$work/screen1.bmp" "${grid[@]}" | sort -u | wc -l)
((colours > 50)) || fail "screen1.bmp has only $colours colours: no floor and scenery"

read_opening_windows

# Points of the world around the player, in the window, clear of the HUD and of the player at
# the centre.
world=()
for ((i = 0; i < ${#world_in_window[@]}; i += 2)); do
    world+=($((world_in_window[i] + 112)) $((world_in_window[i + 1] + 84)))
done
# Give or take the few levels by which the day and night cycle darkens everything meanwhile.
holds_still() {
    local first
    first=$(pixels "${world[@]}")
    sleep 0.3
    nearly_same "$(pixels "${world[@]}")" "$first"
}

# I, held until the world has scrolled under the player.
waitfor 30 holds_still || fail "the world moves before the player walks"
before=$(pixels "${world[@]}")
scrolled() { ! nearly_same "$(pixels "${world[@]}")" "$before"; }
xdotool keydown i
waitfor 15 scrolled || { xdotool keyup i; fail "I, the forward key of Config.ini, did not scroll the world"; }
xdotool keyup i

# The mouse turns him: his picture at the centre changes once the camera has settled.
waitfor 30 holds_still || fail "the world kept moving after the player stopped"
centre=(505 340 512 348 520 356 497 360 527 372 512 330)
standing=$(pixels "${centre[@]}")
turned() { ! nearly_same "$(pixels "${centre[@]}")" "$standing"; }
nudge 6 4 40
waitfor 15 turned || fail "the player did not turn to the mouse"

# The grave accent drops the console down over the world: its tint, bluer than the grass,
# reaches the row at y 290 of the view once the panel is down.
console_row=($(view_points 40 740 290 290 100))
closed_row=$(pixels "${console_row[@]}")
console_open() {
    paste <(echo "$closed_row") <(pixels "${console_row[@]}") | awk '$6 - $3 > 40 { n++ } END { exit !(n >= 6) }'
}
hold_key grave 0.25
waitfor 15 console_open || fail "the grave accent did not open the console"
# A key typed on a tick that ran late may be lost: the line is typed again, three times at most.
for try in 1 2 3; do
    console_line con_save
    waitfor 10 test -s "$work/ConsoleLog.txt" && break
done
[[ -s $work/ConsoleLog.txt ]] || fail "con_save, typed into the console, wrote no ConsoleLog.txt"
kill -0 "$program" || fail "the game ended the program"

stop_program TERM
grep -q $'^.\{9\}Console logfile has been saved to ".*ConsoleLog.txt".\r$' "$work/Log.txt" ||
    fail "con_save did not say where it saved"

start_program
waitfor 120 logged "Game loaded succesfully" || fail "the second run's images never finished loading"
waitfor 30 menu_shows || fail "the second run shows no menu"
stop_program CLOSE

echo "program smoke: windowed start, loading screen, menu with smoke, screenshots of the menu and the" \
    "first map, NEW GAME and CAMPAIGN clicked, a typed name, the opening box and dialog closed at their" \
    "OKs, I (Config.ini's forward key) walking, the mouse turning, con_save typed into the console," \
    "the SIGTERM shutdown, and a second run's shutdown at the window's close"

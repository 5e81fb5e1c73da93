#!/usr/bin/env bash
# The real program in a real window under Xvfb, on the built game content: it starts windowed,
# loads its images behind the loading screen and shows the menu with its music; F1 writes a
# screenshot of what the window shows and Esc reaches the menu; NEW GAME, CAMPAIGN and a typed
# name start the game; the console opens with the grave accent and echoes a line; a campaign
# whose first map is damaged shows the "Map damaged!" box over the menu until OK; SIGTERM and
# SIGINT end it through the normal shutdown, which writes Config.ini and the log.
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

# bmp_pixels <file> <x y...>: the screenshot's pixels, one "r g b" a line as pixels prints them.
bmp_pixels() {
    python3 - "$@" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height = struct.unpack_from("<ii", data, 18)
bits, = struct.unpack_from("<H", data, 28)
if data[:2] != b"BM" or (width, abs(height), bits) != (800, 600, 24):
    sys.exit("not a 24-bit 800x600 bitmap")
stride = (width * 3 + 3) // 4 * 4
points = list(map(int, sys.argv[2:]))
for x, y in zip(points[::2], points[1::2]):
    row = y if height < 0 else height - 1 - y
    b, g, r = data[offset + row * stride + x * 3:][:3]
    print(r, g, b)
PY
}

# shot_matches <file> <window x y...>: the screenshot shows what the window shows there.
shot_matches() {
    local file=$1 points=() screen=()
    shift
    while (($#)); do
        points+=("$1" "$2")
        screen+=($(($1 + 112)) $(($2 + 84)))
        shift 2
    done
    [[ $(bmp_pixels "$file" "${points[@]}") == "$(pixels "${screen[@]}")" ]]
}

xdotool key F1
waitfor 5 test -s "$work/screen0.bmp" || fail "F1 wrote no screen0.bmp"
shot_matches "$work/screen0.bmp" 400 50 700 100 100 150 20 20 ||
    fail "screen0.bmp does not show the menu the window shows"
xdotool key Escape
sleep 0.5
kill -0 "$program" || fail "F1 or Esc on the main menu ended the program"

start_campaign hero
sleep 0.5
kill -0 "$program" || fail "the game screen ended the program"
xdotool key F1
waitfor 5 test -s "$work/screen1.bmp" || fail "F1 on the game screen wrote no screen1.bmp"
shot_matches "$work/screen1.bmp" 50 50 700 500 200 400 600 100 ||
    fail "screen1.bmp does not show the game the window shows"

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

echo "program smoke: windowed start, loading screen, menu with smoke and music, screenshot, Esc, new campaign" \
    "with a typed name, console echo, a damaged first map's box until OK, SIGTERM and SIGINT shutdowns"

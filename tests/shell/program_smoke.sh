#!/usr/bin/env bash
# The real program in a real window under Xvfb, on the built game content: it starts windowed,
# loads its images behind the loading screen and shows the menu with its music; F1 writes a
# screenshot of what the window shows and Esc reaches the menu; NEW GAME, CAMPAIGN and a typed
# name start the game; the console opens with the grave accent and echoes a line, and its
# commands zoom the view, start the rain and the fog, switch the overlay and save its lines;
# SIGTERM and SIGINT end it through the normal shutdown, which writes Config.ini and the log.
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

# console_line <text>: typed key by key into the open console, then Enter. The console acts on
# a key's second tick; "_" is the minus key with a shift key held.
console_line() {
    local text=$1 i c
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        case $c in
        " ") hold_key space 0.12 ;;
        _) xdotool keydown shift keydown minus sleep 0.12 keyup minus keyup shift sleep 0.25 ;;
        .) hold_key period 0.12 ;;
        *) hold_key "$c" 0.12 ;;
        esac
    done
    hold_key Return 0.2
    sleep 0.3
}
# shot <n>: F1 writes screen<n>.bmp of the frame the window shows.
shot() {
    xdotool key F1
    waitfor 5 test -s "$work/screen$1.bmp" || fail "F1 wrote no screen$1.bmp"
}
# compare_shots <a> <b>: of the world below the open console (rows 310 to 599), the pixels
# whose colour differs by more than 24 in some channel (the day and night cycle moves every
# pixel by a step or two meanwhile), and the mean brightness of each shot.
compare_shots() {
    python3 - "$work/screen$1.bmp" "$work/screen$2.bmp" <<'PY'
import struct, sys
def rows(path):
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) // 4 * 4
    out = []
    for y in range(310, 600):
        row = y if height < 0 else height - 1 - y
        out.append(data[offset + row * stride:offset + row * stride + width * 3])
    return out
a, b = rows(sys.argv[1]), rows(sys.argv[2])
strong = sum(1 for ra, rb in zip(a, b) for i in range(0, len(ra), 3)
             if max(abs(ra[i + k] - rb[i + k]) for k in range(3)) > 24)
mean = lambda rs: sum(sum(r) for r in rs) // sum(len(r) for r in rs)
print(strong, mean(a), mean(b))
PY
}

# The console's commands change the game under the open panel: the zoom, rain streaks and a
# white fog; the overlay switch answers, and the console's lines go to ConsoleLog.txt.
shot 2
console_line "gm_scale 1.5"
shot 3
read -r strong _ _ <<<"$(compare_shots 2 3)"
((strong > 5000)) || fail "gm_scale 1.5 did not zoom the picture ($strong pixels changed)"
console_line "gm_rain 20"
sleep 0.5
shot 4
read -r strong _ _ <<<"$(compare_shots 3 4)"
((strong > 300)) || fail "gm_rain 20 drew no streaks ($strong pixels changed)"
console_line "gm_fog 100"
shot 5
read -r _ before after <<<"$(compare_shots 4 5)"
((after > before + 40)) || fail "gm_fog 100 laid no white veil (brightness $before to $after)"
console_line "dev_info on"
console_line "con_save"
waitfor 3 test -s "$work/ConsoleLog.txt" || fail "con_save wrote no ConsoleLog.txt"
grep -q $'^"gm_fog" has been changed to 100.\r$' "$work/ConsoleLog.txt" ||
    fail "ConsoleLog.txt lacks the console's lines"
stop_program TERM
grep -q $'^.\{9\}ping\r$' "$work/Log.txt" || fail "the console did not echo the typed line"
grep -q $'^.\{9\}"dev_info" has been set to on.\r$' "$work/Log.txt" || fail "dev_info on did not answer"
grep -q $'^.\{9\}Console logfile has been saved to ".*ConsoleLog.txt".\r$' "$work/Log.txt" ||
    fail "con_save did not say where it saved"

# Once more, ended by Ctrl+C as from a terminal.
start_program
waitfor 120 logged "Game loaded succesfully" || fail "the images never finished loading"
stop_program INT

echo "program smoke: windowed start, loading screen, menu with smoke and music, screenshot, Esc, new campaign" \
    "with a typed name, console echo, zoom, rain and fog from the console, dev_info, con_save, SIGTERM and" \
    "SIGINT shutdowns"

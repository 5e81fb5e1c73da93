# The real program under Xvfb, for the smoke runs that source this file: a copy of the built
# game folder with a player's windowed Config.ini, a private X server, and helpers to wait,
# start and stop the program and read what the screen shows.
# Sourced with: <game folder with zentharo> <xwd_pixel> [<mkdata> <content folder>]
game=$1
xwdpixel=$2
mkdata=${3:-}
content=${4:-}

fail_label="PROGRAM SMOKE"
fail_files="out Log.txt"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_harness.sh"
need_tools Xvfb xdotool xwd python3
[[ -x $game/zentharo && -d $game/Data ]] || fail "no built game folder at $game"

# The program writes beside itself, so it runs from a copy of the game folder.
cp "$game/zentharo" "$work/"
for folder in Data System Music Maps Save; do
    [[ -d $game/$folder ]] && cp -r "$game/$folder" "$work/"
done
# A player's own file: windowed, the rest as a first run writes it.
printf '%s\r\n' '[System]' 'Windowed mode=1' 'Antialias=1' 'Alpha effects=1' 'VSync=0' 'True color=1' \
    'Play music=1' 'Effects amount=1' '[Controls]' 'Dynamic controls=1' 'Forward=w' 'Backward=s' 'Left=a' \
    'Right=d' 'Change skill=q' 'Game Menu=space' 'Reload=r' 'Action=0' 'Run=Left Shift' 'Use skill=1' \
    'Dynamic camera=1' 'Mouse sens=1.5' >"$work/Config.ini"

start_xvfb 1024x768

# without_first_map_enemies: the copy's first campaign map built again from its source without
# its enemies, for runs that drive the player about and would otherwise see him bitten to
# death half-way; everything else on the map stays as built.
without_first_map_enemies() {
    rebuild_first_map <<'PY' || fail "the first map's source has no enemies to take out"
import re, sys
path = sys.argv[1]
lines = open(path, encoding="utf-8").read().split("\n")
enemy = re.compile(r"^\s*- \{type: (bug|krall|fly|nightfly|bull|lyagush|brut|slith|skardg),")
kept = [line for line in lines if not enemy.match(line)]
assert len(kept) < len(lines)
open(path, "w", encoding="utf-8").write("\n".join(kept))
PY
}

logged() { grep -q "$1" "$work/Log.txt" 2>/dev/null; }

start_program() {
    rm -f "$work/Log.txt"
    (cd "$work" && exec env --default-signal=INT ASAN_OPTIONS=detect_leaks=0 ./zentharo >"$work/out" 2>&1) &
    program=$!
    waitfor 120 logged "Begin rendering" || fail "start-up never finished"
}

# The first menu tick loads every image behind the loading screen; its background shows in the
# window's corner, clear of the turning grid.
loading_shows() {
    [[ $(pixels 122 94) == "64 71 85" ]] && return 0
    logged "Game loaded succesfully" && return 2
    return 1
}
see_loading_screen() {
    local tries=600 result
    while ((tries-- > 0)); do
        result=0
        loading_shows || result=$?
        ((result == 0)) && return 0
        ((result == 2)) && { echo "note: the load ended before the loading screen could be seen"; return 0; }
        sleep 0.1
    done
    fail "the loading screen never showed"
}

stop_program() {
    kill "-$1" "$program"
    local status=0
    wait "$program" || status=$?
    program=
    ((status == 0)) || fail "the program ended with status $status on SIG$1"
    [[ $(tail -n1 "$work/Log.txt" | cut -c10-) == $'---------------------\r' ]] ||
        fail "SIG$1 did not end the program through its shutdown"
    grep -q "Closeing programm" "$work/Log.txt" || fail "no closing line after SIG$1"
    grep -q $'^Windowed mode=1\r$' "$work/Config.ini" || fail "Config.ini lost the windowed mode"
    grep -q $'^Mouse sens=1.5\r$' "$work/Config.ini" || fail "Config.ini was not written at exit"
}

# The game moves its own cursor by the raw motion, twice a tick on the menus at Mouse sens
# 1.5: a motion of 3 moves it 4 pixels. Steps of 3 stay below the pointer's acceleration.
nudge() {
    local args=() i
    for ((i = 0; i < $3; i++)); do args+=(mousemove_relative -- "$1" "$2" sleep 0.01); done
    xdotool "${args[@]}"
}
cursor_to_corner() {
    xdotool mousemove_relative -- -2000 -2000 sleep 0.1 mousemove_relative -- -2000 -2000 sleep 0.1
}
# A press held over a few ticks: the game samples the button once a tick.
click() { xdotool mousedown 1 sleep 0.15 mouseup 1; }
# The name box takes a held key at once and again five ticks later, so its keys are held for
# about three ticks; the console acts on a key's second tick and repeats after 21, so its keys
# are held longer.
hold_key() { xdotool keydown "$1" sleep "${2:-0.1}" keyup "$1" sleep 0.25; }

# read_opening_windows: the first map's opening message box and the player's dialog under it,
# closed at their OKs. With a window open the game moves its cursor three times a tick, 2 pixels
# for every unit of motion: from the corner to (402, 318) on the box's OK, then 54 pixels down
# onto the dialog's OK, where it rests long enough for the dialog to take a short press at once.
# R then refills what the press may have fired of the clip.
read_opening_windows() {
    cursor_to_corner
    nudge 3 0 67
    nudge 0 3 53
    sleep 0.2
    click
    sleep 0.4
    nudge 0 3 9
    sleep 0.8
    xdotool mousedown 1 sleep 0.1 mouseup 1
    sleep 0.3
    hold_key r
    sleep 1.5
}

# start_campaign <name> [easy]: from the main menu, NEW GAME, CAMPAIGN and the typed name start
# the first map of the campaign; with "easy" the Easy mark is clicked first.
start_campaign() {
    # NEW GAME, from the corner to (388, 340): the highlight shows beside the text.
    cursor_to_corner
    local before key
    before=$(pixels 564 429)
    nudge 0 3 85
    nudge 3 0 97
    sleep 0.2
    [[ $(pixels 564 429) != "$before" ]] || fail "the cursor never reached NEW GAME"
    click
    sleep 0.6
    if [[ ${2:-} == easy ]]; then
        # The Easy mark at (450, 430), 14 pixels square, and back to (388, 340).
        nudge 3 0 17
        nudge 0 3 24
        sleep 0.2
        click
        sleep 0.4
        nudge -3 0 17
        nudge 0 -3 24
        sleep 0.2
    fi
    # CAMPAIGN lies 24 pixels lower; its click opens the name box.
    nudge 0 3 6
    sleep 0.2
    click
    name_box() { [[ $(pixels 302 284) == "107 119 141" ]]; }
    # A machine under load can run a tick longer than the press; the click is then repeated.
    waitfor 3 name_box || { click && waitfor 3 name_box; } || fail "CAMPAIGN did not open the name box"
    for key in $(echo "$1" | fold -w1); do hold_key "$key"; done
    hold_key Return
    name_box_closed() { ! name_box; }
    waitfor 3 name_box_closed || fail "Enter did not close the name box"
}

# console_line <text>: typed key by key into the open console, then Enter. The console acts on
# a key's second tick, so each key is held for several even on a busy machine; "_" is the minus
# key with a shift key held.
console_line() {
    local text=$1 i c
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        case $c in
        " ") hold_key space 0.25 ;;
        _) xdotool keydown shift keydown minus sleep 0.25 keyup minus keyup shift sleep 0.25 ;;
        .) hold_key period 0.25 ;;
        *) hold_key "$c" 0.25 ;;
        esac
    done
    hold_key Return 0.25
    sleep 0.3
}
# shot <n>: F1 writes screen<n>.bmp of the frame the window shows.
shot() {
    xdotool key F1
    waitfor 5 test -s "$work/screen$1.bmp" || fail "F1${2:+ $2} wrote no screen$1.bmp"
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

# region_changes <a> <b> <x0> <y0> <x1> <y1>: how many pixels of the view's rectangle, right
# and bottom edges excluded, differ by more than 24 in some channel between two screenshots.
region_changes() {
    python3 - "$work/screen$1.bmp" "$work/screen$2.bmp" "${@:3}" <<'PY'
import struct, sys
def pixels(path, x0, y0, x1, y1):
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) // 4 * 4
    out = []
    for y in range(y0, y1):
        start = offset + (y if height < 0 else height - 1 - y) * stride
        out.append(data[start + x0 * 3:start + x1 * 3])
    return out
box = [int(v) for v in sys.argv[3:7]]
a, b = pixels(sys.argv[1], *box), pixels(sys.argv[2], *box)
print(sum(1 for ra, rb in zip(a, b) for i in range(0, len(ra), 3)
          if max(abs(ra[i + k] - rb[i + k]) for k in range(3)) > 24))
PY
}

# bmp_pixels <file> <x y...>: a screenshot's pixels, one "r g b" a line as pixels prints them,
# read by the tests' own bitmap reader; the file must be a 24-bit 800×600 bitmap.
bmp_reader="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)/bmp_pixels.py"
bmp_pixels() {
    local file=$1
    shift
    python3 "$bmp_reader" "$file" --size 800x600 "$@"
}

# shot_matches <file> <window x y...>: the screenshot shows what the window shows there. The
# borderless 800×600 window sits centred on the 1024×768 screen, its top-left at (112, 84).
shot_matches() {
    local file=$1 points=() screen=()
    shift
    while (($#)); do
        points+=("$1" "$2")
        screen+=($(($1 + 112)) $(($2 + 84)))
        shift 2
    done
    nearly_same "$(bmp_pixels "$file" "${points[@]}")" "$(pixels "${screen[@]}")"
}

# nearly_same <pixels> <pixels>: the same picture, give or take the few levels by which the day
# and night cycle may darken the whole of it between two looks.
nearly_same() {
    python3 - "$1" "$2" <<'PY'
import sys
a, b = ([int(v) for v in text.split()] for text in sys.argv[1:3])
sys.exit(0 if len(a) == len(b) and all(abs(x - y) <= 3 for x, y in zip(a, b)) else 1)
PY
}

# rebuild_map <map> [<argument>...] < <python program>: the copy's map (such as
# Survive/arena) built again from its source once the program, given the source's path and the
# arguments, has changed it; returns the program's failure.
rebuild_map() {
    local map=$1
    shift
    [[ -x $mkdata && -d $content ]] || fail "no content builder and content folder given"
    cp -r "$content" "$work/content"
    python3 - "$work/content/maps/$map.yaml" "$@" || { rm -rf "$work/content"; return 1; }
    "$mkdata" --content "$work/content" --out "$work/rebuilt" >/dev/null || fail "the content builder failed"
    cp "$work/rebuilt/Maps/$map.map" "$work/Maps/$map.map"
    rm -rf "$work/content" "$work/rebuilt"
}
rebuild_first_map() { rebuild_map Campaign/aircrash "$@"; }

# with_first_map_arena <level> <bugs>: the copy's first campaign map built again from its source
# as a shooting ground: no rain and no turn of day and night (the picture holds still where
# nothing moves), no enemies, friends or allies of its own (an ally's kill gives the player no
# experience), its enemies at <level>, and west of the start a corridor of walls
# along the firing line, 430 × 180 pixels inside, where <bugs> bugs wander and bounce, so none
# walks off the screen and stops. North of the start a krall stands pinned on a wall post inside
# its body at (410, 20): it turns where it stands, and its corpse lies where a screenshot looks.
# The shots aimed at it, 20 pixels wide from the muzzle at x 424, leave through a gap in the
# corridor's north wall from x 418 to 452, too narrow for a bug's 42.
with_first_map_arena() {
    rebuild_first_map "$1" "$2" <<'PY' || fail "the first map's source has not the shape the arena needs"
import re, sys
path, level, bugs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
text = open(path, encoding="utf-8").read()
for line in ("  - enemylevel(0);\n", "  - rain(6);\n", "  - lightcontrol(true,3,0);\n", "\nwalls:\n"):
    assert line in text, line
text = text.replace("enemylevel(0);", f"enemylevel({level});").replace("  - rain(6);\n", "")
text = text.replace("lightcontrol(true,3,0);", "lightcontrol(false,3,0);")
lines = [line for line in text.split("\n") if not re.match(r"^\s*- \{type: \w+,", line)]
spawns = lines.index("spawns:")
rows = [f"  - {{type: bug, x: {50 + 14 * (n % 11)}, y: {240 + 28 * (n // 11 % 5)}}}" for n in range(bugs)]
lines[spawns + 1:spawns + 1] = rows + ["  - {type: krall, x: 410, y: 20}"]
walls = [f"  - {{slot: {slot}, x: {x}, y: {y}, width: {w}, height: {h}}}" for slot, x, y, w, h in (
    (7, 20, 200, 398, 20), (8, 452, 200, 38, 20), (9, 20, 400, 470, 20), (10, 20, 200, 20, 220),
    (11, 470, 200, 20, 220), (12, 425, 75, 3, 3))]
open(path, "w", encoding="utf-8").write("\n".join(lines).rstrip("\n") + "\n" + "\n".join(walls) + "\n")
PY
}

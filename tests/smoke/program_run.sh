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

# stop_program <TERM|INT|CLOSE>: SIGTERM, SIGINT and the close a window manager's button asks
# for (WM_DELETE_WINDOW, which close_window.py sends) each end the program through its normal
# shutdown, which writes Config.ini and the log, with status 0, its window gone and nothing of
# it left running.
stop_program() {
    local how=SIG$1 window
    if [[ $1 == CLOSE ]]; then
        how="the window's close"
        window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Zentharo$' | head -n1)
        [[ -n $window ]] || fail "no window named Zentharo to close"
        python3 "$(dirname "${BASH_SOURCE[0]}")/close_window.py" "$window" || fail "the close could not be sent"
    else
        kill "-$1" "$program"
    fi
    waitfor 60 program_ended || fail "$how did not end the program within 60 s"
    local status=0
    wait "$program" || status=$?
    program=
    ((status == 0)) || fail "the program ended with status $status on $how"
    [[ $(tail -n1 "$work/Log.txt" | cut -c10-) == $'---------------------\r' ]] ||
        fail "$how did not end the program through its shutdown"
    grep -q "Closeing programm" "$work/Log.txt" || fail "no closing line after $how"
    grep -q $'^Windowed mode=1\r$' "$work/Config.ini" || fail "Config.ini lost the windowed mode"
    grep -q $'^Mouse sens=1.5\r$' "$work/Config.ini" || fail "Config.ini was not written at exit"
    left_running && fail "a process of the program is still running after $how"
    waitfor 10 window_gone || fail "the window is still on the screen after $how"
}
# Some process still runs the copy's executable.
left_running() {
    local exe copy
    copy=$(realpath "$work/zentharo")
    for exe in /proc/[0-9]*/exe; do
        [[ $(readlink "$exe" 2>/dev/null) == "$copy" ]] && return 0
    done
    return 1
}
# The X server, which frees a client's windows once it has seen the connection close, shows no
# window of the program.
window_gone() { ! xdotool search --name '^Zentharo$' >/dev/null 2>&1; }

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
click() { xdotool mousedown 1 sleep 0.3 mouseup 1; }
# The name box takes a held key at once and again five ticks later, so its keys are held for
# about three ticks; the console acts on a key's second tick and repeats after 21, so its keys
# are held longer.
hold_key() { xdotool keydown "$1" sleep "${2:-0.1}" keyup "$1" sleep 0.25; }

# click_until <seconds> <test...>: a held press, given again (five presses at most) until the
# test passes within the seconds: a tick that runs late on a busy machine can miss a press, and
# a screen's buttons wait for its first ticks.
click_until() {
    local seconds=$1 try
    shift
    for try in 1 2 3 4 5; do
        click
        waitfor "$seconds" "$@" && return 0
    done
    return 1
}

# view_points <x0> <x1> <y0> <y1> <step>: the window points of a rectangle of the view.
view_points() {
    local x y
    for ((y = $3; y <= $4; y += $5)); do for ((x = $1; x <= $2; x += $5)); do echo $((x + 112)) $((y + 84)); done; done
}
# all_alike <points...>: the window shows one colour at all of them.
all_alike() { (($(pixels "$@" | sort -u | wc -l) == 1)); }

# The first map's opening message box, (275, 238) size 250 × 110 on the view, with its dark title
# bar, stands over the player's dialog, whose plain bottom edge runs along y 390 from x 230 to
# 570; both are told by the plain colour across them, which the world under them never has.
message_box_shows() { all_alike 412 336 462 336 562 336 612 336 && all_alike 392 384 632 384; }
dialog_shows() { all_alike 342 474 412 474 562 474 682 474; }
message_box_closed() { ! message_box_shows && dialog_shows; }
dialog_closed() { ! dialog_shows; }

# read_opening_windows: the box and then the dialog closed at their OKs. With a window open the
# game moves its cursor three times a tick, 2 pixels for every unit of motion: from the corner
# to (402, 318) on the box's OK, then 54 pixels down onto the dialog's OK.
read_opening_windows() {
    waitfor 30 message_box_shows || fail "the first map shows no opening message box"
    cursor_to_corner
    nudge 3 0 67
    nudge 0 3 53
    click_until 5 message_box_closed || fail "OK did not close the opening message box over the dialog"
    nudge 0 3 9
    click_until 5 dialog_closed || fail "OK did not close the player's dialog"
}

# open_new_game: from the main menu, NEW GAME opens the new game screen, the cursor left on
# NEW GAME's place (388, 340), where the screen's first mode button lies.
open_new_game() {
    # NEW GAME, from the corner to (388, 340): the highlight shows beside the text.
    cursor_to_corner
    local before
    before=$(pixels 564 429)
    nudge 0 3 85
    nudge 3 0 97
    highlighted() { [[ $(pixels 564 429) != "$before" ]]; }
    waitfor 15 highlighted || fail "the cursor never reached NEW GAME"
    # The new game screen has the Normal difficulty marked in orange at (457, 462).
    normal_marked() { (($(pixels $(view_points 450 465 455 470 1) | awk '$1 > 150 && $3 < 90' | wc -l) > 50)); }
    click_until 5 normal_marked || fail "NEW GAME did not open the new game screen"
}

# start_campaign <name>: from the main menu, NEW GAME, CAMPAIGN and the typed name start the
# first map of the campaign.
start_campaign() {
    local key
    open_new_game
    # CAMPAIGN lies 24 pixels lower; its click opens the name box.
    nudge 0 3 6
    name_box() { [[ $(pixels 302 284) == "107 119 141" ]]; }
    click_until 5 name_box || fail "CAMPAIGN did not open the name box"
    for key in $(echo "$1" | fold -w1); do hold_key "$key"; done
    name_box_closed() { ! name_box; }
    hold_key Return
    waitfor 5 name_box_closed || { hold_key Return && waitfor 5 name_box_closed; } || fail "Enter did not close the name box"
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
}
# shot <n> [where]: F1 writes screen<n>.bmp of the frame the window shows; it is read once the
# whole 24-bit 800×600 picture is there, never while the game is still writing it.
shot() {
    xdotool key F1
    whole_shot() { [[ $(stat -c %s "$work/screen$1.bmp" 2>/dev/null) == 1440054 ]]; }
    waitfor 10 whole_shot "$1" || fail "F1${2:+ $2} wrote no screen$1.bmp"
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

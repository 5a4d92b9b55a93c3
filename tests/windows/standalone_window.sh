#!/usr/bin/env bash
# Run by scripts/check-windows.sh inside Xvfb, with Wine's prefix set up: starts the Windows
# standalone program and checks it the way a user would see it, from the screen's pixels.
#   1. it starts, shows its window "TALV OSKA" and stays up (a crash ends it);
#   2. the window shows a drawn editor: text and edges give many colours, where an empty or black
#      window has one or two;
#   3. it repaints later, when the program asks and not the system: a click on a key that shows a
#      status text changes the pixels, and the status line cleared by the editor's timer 5 s
#      later changes them again. JUCE 7.0.5 repaints on a vertical blank that Wine never reports;
#      without editor/VBlankFallback the window keeps its first frame.
# Writes "PASS: ..." and "FAIL: ..." lines to the results file and the screenshots (PNG) to the
# shots folder.
#   standalone_window.sh <wine> <program.exe> <shots folder> <results file>
set -u
wine=$1 app=$2 shots=$3 results=$4
mkdir -p "$shots"
rm -f "$shots"/*.png
pass() { echo "PASS: $*" >> "$results"; }
fail() { echo "FAIL: $*" >> "$results"; }

# Points (in the editor's 1000 x 640 units) of keys that show a status text when clicked, tried
# in turn until the text of one goes again: SINGLE under the tower panel, then the bare window's
# NEXT.
click_points=("544 339" "954 20")

"$wine" "$app" > "$shots/app.log" 2>&1 &
pid=$!
disown

win=""
for _ in $(seq 1 60); do
    kill -0 "$pid" 2>/dev/null || break
    win=$(xdotool search --onlyvisible --name '^TALV OSKA$' 2>/dev/null | head -n1)
    [ -n "$win" ] && break
    sleep 0.5
done
sleep 5
if ! kill -0 "$pid" 2>/dev/null; then
    fail "standalone TALV OSKA.exe under Wine ended early"
    tr -d '\r' < "$shots/app.log" | tail -n 30 >> "$results"
    exit 0
fi
if [ -z "$win" ]; then
    fail "standalone TALV OSKA.exe under Wine showed no window \"TALV OSKA\""
    exit 0
fi
pass "standalone TALV OSKA.exe started under Wine, showed its window and stayed up"

# The window's place on the screen; at 100 % the editor's 1000 x 640 fill it under the title bar,
# inside an even border. Wine may replace the X window it first showed: take the visible one now.
win=$(xdotool search --onlyvisible --name '^TALV OSKA$' 2>/dev/null | head -n1)
info=$(xwininfo -id "${win:-0}" 2>&1)
wx=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
wy=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
ww=$(echo "$info" | sed -n 's/.*Width: *//p')
wh=$(echo "$info" | sed -n 's/.*Height: *//p')
if [ -z "$wx" ] || [ -z "$wy" ] || [ -z "${ww:-}" ] || [ -z "${wh:-}" ] || [ "$ww" -lt 1000 ] || [ "$wh" -lt 640 ]; then
    fail "could not find the editor in the window \"TALV OSKA\": ${ww:-?}x${wh:-?} at ${wx:-?},${wy:-?}"
    exit 0
fi
border=$(((ww - 1000) / 2))
ex=$((wx + border))
ey=$((wy + wh - 640 - border))

capture() { import -silent -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage "$shots/$1.png"; }
changed_pixels() { compare -metric AE "$shots/$1.png" "$shots/$2.png" null: 2>&1 | cut -d' ' -f1; }

# Colours counted in the editor alone: the title bar's text has many of its own.
capture first
colours=$(convert "$shots/first.png" -crop "1000x640+$border+$((wh - 640 - border))" +repage -format %k info:)
if [ "${colours:-0}" -ge 16 ]; then
    pass "the window shows a drawn editor ($colours colours in its 1000 x 640)"
else
    fail "the editor looks empty: ${colours:-no} colours in its 1000 x 640 (see $shots/first.png)"
fi

# A click on the title bar's middle makes the window the active one and does nothing else; the
# title bar repaints in its active colour, which is not the change looked for below.
xdotool mousemove --sync $((wx + ww / 2)) $((wy + 8)) click 1
sleep 1.5
capture active

# Each point: the click must change the pixels (a lit key, a status text); then, with the pointer
# parked on the title bar, the status text that the click showed must go again 5 s later, drawn by
# the editor's timer alone. The first point whose text goes ends the tour.
clicked=""
cleared=""
previous=active
n=0
for point in "${click_points[@]}"; do
    n=$((n + 1))
    read -r px py <<< "$point"
    xdotool mousemove --sync $((ex + px)) $((ey + py))
    sleep 0.3
    xdotool click 1
    sleep 1.5
    capture "click-$n"
    [ "$(changed_pixels "$previous" "click-$n")" != "0" ] && clicked=${clicked:-$point}

    xdotool mousemove --sync $((wx + ww / 2)) $((wy + 8))
    sleep 0.5
    capture "shown-$n"
    sleep 6
    capture "cleared-$n"
    if [ "$(changed_pixels "shown-$n" "cleared-$n")" != "0" ]; then
        cleared=$point
        break
    fi
    previous="cleared-$n"
done

if [ -n "$clicked" ]; then
    pass "the window repainted after a click at ($clicked)"
else
    fail "the window kept its first frame after clicks at ${click_points[*]} (see $shots/click-*.png)"
fi
if [ -n "$cleared" ]; then
    pass "the editor's timer repainted the window: the status text shown by a click at ($cleared) went 5 s later"
else
    fail "no repaint from the editor's timer: no status text went 5 s after a click (see $shots/shown-*.png, cleared-*.png)"
fi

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
#   4. a preset named in Chinese is drawn, in the preset menu and in the preset box, from a face of
#      the system that DirectWrite's font fallback finds: unlike a preset named with characters no
#      face has (drawn as missing-glyph boxes), and not as nothing.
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

# --- A face for Chinese, Japanese and Korean, and two presets to draw ---------------------------
# Wine 8's DirectWrite maps characters to fixed family names, as Windows does to its own faces:
# Chinese, Japanese and Korean to "Noto Sans CJK JP" (SC, TC and KR in those locales). Debian's
# WenQuanYi Micro Hei goes into the prefix's Fonts folder, registered as Windows registers a face,
# and Wine's font replacements give it those names; DirectWrite's system collection reads both.
cjk_face=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ -f "$cjk_face" ]; then
    cp "$cjk_face" "$fonts/"
    "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
        /v 'WenQuanYi Micro Hei & WenQuanYi Micro Hei Mono (TrueType)' /t REG_SZ /d wqy-microhei.ttc /f > /dev/null 2>&1
    for family in "Noto Sans CJK JP" "Noto Sans CJK SC" "Noto Sans CJK TC" "Noto Sans CJK KR"; do
        "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$family" /t REG_SZ /d 'WenQuanYi Micro Hei' /f > /dev/null 2>&1
    done
else
    fail "no CJK face to give Wine ($cjk_face: install fonts-wqy-microhei)"
fi

# MY PRESETS (Music / Quenlaw / TALV OSKA / Presets): "中文" and two private use characters that
# no face has, which sort after it.
presets="$WINEPREFIX/drive_c/users/$(id -un)/Music/Quenlaw/TALV OSKA/Presets"
mkdir -p "$presets"
preset_text='<TALV_OSKA presetName="x"><PARAM id="tempo" value="93"/></TALV_OSKA>'
printf '%s' "$preset_text" > "$presets/$(printf '\xe4\xb8\xad\xe6\x96\x87').oska"
printf '%s' "$preset_text" > "$presets/$(printf '\xee\x80\x80\xee\x80\x80').oska"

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

# --- 4. A preset named in Chinese, in the menu and in the preset box ----------------------------
# The preset key's middle (the title before it is about 160 units wide in SPACE, the first skin).
preset_point="328 29"
full() { import -silent -window root +repage "$shots/$1.png"; }
# The box around the pixels in which two pictures differ: "width height x y".
changed_area() { compare "$shots/$1.png" "$shots/$2.png" -compose src -highlight-color white -lowlight-color black png:- 2>/dev/null \
                   | convert - -trim -format '%w %h %X %Y' info: 2>/dev/null | tr -d '+'; }
crop_to() { convert "$shots/$1.png" -crop "$3" +repage "$shots/$2.png"; }
colours() { convert "$shots/$1.png" -format %k info: 2>/dev/null; }

# Opens the preset menu, goes up to MY PRESETS (the second item from the end) and opens it with
# its first row lit (arrow keys, as a user might).
open_my_presets() {
    read -r px py <<< "$preset_point"
    xdotool mousemove --sync $((ex + px)) $((ey + py)) click 1
    sleep 1.5
    xdotool mousemove --sync $((wx + ww / 2)) $((wy + 8))
    sleep 0.3
    xdotool key Up; sleep 0.3; xdotool key Up; sleep 0.3; xdotool key Right; sleep 1.5
}

# The two rows of MY PRESETS ("中文" and the boxes, in the order the menu sorts them), found where
# the light moves from the first to the second; each compared lit with the other lit.
open_my_presets
full menu-first-lit
xdotool key Down
sleep 1
full menu-second-lit
read -r mw mh mx my <<< "$(changed_area menu-first-lit menu-second-lit)"
rows_found=""
if [ -n "${mh:-}" ] && [ "$mh" -ge 10 ] && [ "$mw" -ge 20 ]; then
    rows_found=1
    row=$((mh / 2))
    crop_to menu-first-lit menu-row-1 "${mw}x${row}+${mx}+${my}"
    crop_to menu-second-lit menu-row-2 "${mw}x${row}+${mx}+$((my + row))"
    differ=$(changed_pixels menu-row-1 menu-row-2)
    ink1=$(colours menu-row-1) ink2=$(colours menu-row-2)
    if [ "${differ:-0}" -ge 30 ] && [ "${ink1:-0}" -ge 8 ] && [ "${ink2:-0}" -ge 8 ]; then
        pass "the preset menu draws the preset named in Chinese: its row and the row of missing-glyph boxes differ in $differ pixels ($ink1 and $ink2 colours)"
    else
        fail "the preset menu's rows of MY PRESETS: $differ pixels differ, $ink1 and $ink2 colours (see $shots/menu-row-*.png)"
    fi
else
    fail "could not find the rows of MY PRESETS (see $shots/menu-first-lit.png, menu-second-lit.png)"
fi

# Each preset loaded from its lit row (Return); the preset box (its row of the window) compared.
# The window shows again what lay under the menu once it is the active window again (a click on
# its title bar) and a few seconds have passed.
load_lit_row() {
    xdotool key Return
    sleep 1
    xdotool mousemove --sync $((wx + ww / 2)) $((wy + 8)) mousedown 1
    sleep 0.3
    xdotool mouseup 1
    sleep 5
    full "loaded-$1"
}
if [ -n "$rows_found" ]; then
    load_lit_row 2
    open_my_presets
    load_lit_row 1
    for n in 1 2; do
        crop_to "loaded-$n" "header-$n" "${ww}x30+${wx}+$((ey + 14))"
    done
    read -r bw bh bx by <<< "$(changed_area header-1 header-2)"
    if [ -n "${bw:-}" ] && [ "$bw" -ge 8 ] && [ "$bh" -ge 4 ]; then
        crop_to header-1 preset-box-1 "${bw}x${bh}+${bx}+${by}"
        crop_to header-2 preset-box-2 "${bw}x${bh}+${bx}+${by}"
        differ=$(changed_pixels preset-box-1 preset-box-2)
        ink1=$(colours preset-box-1) ink2=$(colours preset-box-2)
        if [ "${differ:-0}" -ge 30 ] && [ "${ink1:-0}" -ge 8 ] && [ "${ink2:-0}" -ge 8 ]; then
            pass "the preset box draws the preset named in Chinese: it and the name of missing-glyph boxes differ in $differ pixels ($ink1 and $ink2 colours)"
        else
            fail "the preset box with either preset: $differ pixels differ, $ink1 and $ink2 colours (see $shots/preset-box-*.png)"
        fi
    else
        fail "the preset box showed the same after loading either preset (see $shots/loaded-1.png, loaded-2.png)"
    fi
fi

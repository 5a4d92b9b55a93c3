#!/usr/bin/env bash
# A tour of the standalone program in a virtual X display, for a person to look at: for each skin
# (TALV, SPACE) at 100 % and 175 % it starts the program in a fresh HOME, shows the tower page,
# opens RANDOM, RESET, HISTORY, the thank-you page, the view menu and the MIDI menu, switches to
# the harp and its four sub-pages, then closes the program. A last run changes skin and size
# through the view menu. Every view is written as a PNG into build/tour/ (or the folder given as $1).
#
# Clicks land at points of the 1000 x 640 design surface, scaled to the window. Needs the built
# standalone program (scripts/build.sh); installs Xvfb, xdotool and ImageMagick when missing.
set -euo pipefail

# Everything after the start runs inside the virtual display: the script calls itself there.
if [ "${1:-}" = "--inside-display" ]; then
    INSIDE_DISPLAY=1
fi

cd "$(dirname "$0")/.."
root=$(pwd)
app="$root/${TALV_OSKA_BUILD_DIR:-build}/TalvOska_artefacts/Release/Standalone/TALV OSKA"
out="${TOUR_OUT:-$root/${TALV_OSKA_BUILD_DIR:-build}/tour}"
[ -z "${INSIDE_DISPLAY:-}" ] && [ -n "${1:-}" ] && out="$1"
[ -x "$app" ] || { echo "no standalone program at $app (run scripts/build.sh)"; exit 1; }

packages=(xvfb xauth x11-utils xdotool imagemagick)
"$root/scripts/install-packages.sh" "${packages[@]}"

mkdir -p "$out"
export TOUR_APP="$app" TOUR_OUT="$out" TOUR_ROOT="$root"

# Everything below runs inside the virtual display.
tour() {
    set -euo pipefail
    home=$(mktemp -d)
    export HOME="$home"
    unset XDG_CONFIG_HOME
    scale=1
    app_path="$TOUR_APP"
    # shellcheck source=scripts/standalone-window.sh
    . "$TOUR_ROOT/scripts/standalone-window.sh"
    trap 'stop_app; rm -rf "$home"' EXIT

    # A click at a design point.
    click() {
        click_at "$1" "$2"
        xdotool mousemove 0 "$((oy + eh - 1))"   # away, so no hover or tooltip shows in the picture
        sleep 0.8
    }

    key() { xdotool windowfocus --sync "$win" 2>/dev/null || true; xdotool key "$@"; sleep 0.8; }

    # The editor's area of the screen (the view menu's popup lies over it, so the screen is read).
    shot() {
        local width=$ew
        [ -n "${2:-}" ] && width=$(( ew + $2 ))
        import -window root -crop "${width}x${eh}+${ox}+${oy}" +repage "$TOUR_OUT/$1.png"
        echo "  $1.png"
    }

    # The title's width in a skin (the instrument keys sit at W + 387 and W + 454).
    harp_key_x() { if [ "$1" = 0 ]; then echo "$TITLE_TALV"; else echo "$TITLE_SPACE"; fi; }

    for skin in 0 1; do
        for pct in 100 175; do
            scale=$(awk -v p="$pct" 'BEGIN { print p / 100 }')
            name=$([ "$skin" = 0 ] && echo talv || echo space)-$pct
            echo "$name"
            write_settings "$skin" "$scale"
            start_app
            W=$(harp_key_x "$skin")
            shot "tower-$name"
            click 807 29; shot "random-$name"; click 807 29
            click 911 29; shot "reset-$name"; click 911 29
            click 885 29; shot "history-$name"; click 885 29
            click 40 28; shot "thanks-$name"; click 500 600
            click 964 29; shot "viewmenu-$name" 240; key Escape
            click 937 29; shot "midimenu-$name" 240; key Escape
            click $(( W + 454 )) 29; shot "harp-lanes-$name"
            click 156 326; shot "harp-time-arc-$name"
            click 277 326; shot "harp-hands-canon-$name"
            click 384 326; shot "harp-midi-$name"
            click 62 326
            click 807 29; shot "harp-random-$name"; click 807 29
            click $(( W + 387 )) 29; shot "tower-again-$name"
            stop_app
        done
    done

    # Skin and size changed through the view menu: SPACE (first item), then 175 % (last item).
    echo "menu changes"
    scale=1
    write_settings 0 1
    start_app
    click 964 29; shot "menu-open-talv-100" 240; key Down Return; shot "menu-to-space-100"
    click 964 29; key Up Return
    sleep 1
    scale=1.75
    locate
    shot "menu-to-space-175"
    stop_app
}

if [ -n "${INSIDE_DISPLAY:-}" ]; then
    tour
    exit 0
fi

# The width of the title "TALV OSKA" at 24 px in each skin's font, as the editor measures it
# (TalvOskaEditor::titleWidth); the instrument keys follow it. Read off the tower page's pictures
# (the TOWER key's left edge lies at W + 354) with JUCE 7.0.5 on Linux.
export TITLE_TALV="${TITLE_TALV:-73}" TITLE_SPACE="${TITLE_SPACE:-162}"
xvfb-run -a -s "-screen 0 2000x1400x24" "$0" --inside-display
echo "pictures in $out"

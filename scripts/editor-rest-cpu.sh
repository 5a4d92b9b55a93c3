#!/usr/bin/env bash
# What the standalone program costs at rest, as a user has it: nothing plays, the mouse waits
# outside the window. For each skin (TALV, SPACE) at 100 % and 175 % it starts the program in a
# fresh HOME under a virtual display and, in each view (the tower page, the RANDOM, RESET and
# HISTORY panels and the thank-you page over it, the harp page's four sub-pages), reads the whole
# process's CPU time (user + system, from /proc/<pid>/stat) over TALV_OSKA_REST_SECONDS (default
# 10) after a 2 s settle, TALV_OSKA_REST_ROUNDS times (default 2). It also counts the pixels that
# differ between two screenshots 0.5 s apart: a view that costs CPU while that count is 0 repaints
# unchanged pixels. The goal: under 1 % of one core in every view.
#
# The message thread, JUCE's own timers and the X traffic they cause are all in the process's
# figure (the X server's own work is not). Clicks land at points of the 1000 x 640 design surface,
# as in scripts/editor-tour.sh. Needs the built standalone program (scripts/build.sh); installs
# Xvfb, xdotool and ImageMagick when missing.
set -euo pipefail

if [ "${1:-}" = "--inside-display" ]; then
    INSIDE_DISPLAY=1
fi

cd "$(dirname "$0")/.."
root=$(pwd)
app="$root/${TALV_OSKA_BUILD_DIR:-build}/TalvOska_artefacts/Release/Standalone/TALV OSKA"
[ -x "$app" ] || { echo "no standalone program at $app (run scripts/build.sh)"; exit 1; }

if [ -z "${INSIDE_DISPLAY:-}" ]; then
    "$root/scripts/install-packages.sh" xvfb xauth x11-utils xdotool imagemagick
fi

export REST_APP="$app" REST_ROOT="$root"
export REST_SECONDS="${TALV_OSKA_REST_SECONDS:-10}" REST_ROUNDS="${TALV_OSKA_REST_ROUNDS:-2}"

rest() {
    set -euo pipefail
    home=$(mktemp -d)
    export HOME="$home"
    unset XDG_CONFIG_HOME
    scale=1
    ticks_per_second=$(getconf CLK_TCK)
    app_path="$REST_APP"
    # shellcheck source=scripts/standalone-window.sh
    . "$REST_ROOT/scripts/standalone-window.sh"
    trap 'stop_app; rm -rf "$home"' EXIT

    # A click at a design point, then the mouse goes to the far corner of the screen, outside
    # the window.
    click() {
        click_at "$1" "$2"
        xdotool mousemove 1999 1399
        sleep 0.8
    }

    cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

    # One view at rest: the pixels that changed in 0.5 s, then its CPU share in each round.
    measure() {
        local view=$1 a b changed line round
        sleep 2
        import -window root -crop "${ew}x${eh}+${ox}+${oy}" +repage "$HOME/a.png"
        sleep 0.5
        import -window root -crop "${ew}x${eh}+${ox}+${oy}" +repage "$HOME/b.png"
        changed=$(compare -metric AE "$HOME/a.png" "$HOME/b.png" null: 2>&1 || true)
        line=$(printf '%-6s %4s %%  %-16s %10s' "$name" "$pct" "$view" "$changed")
        for round in $(seq 1 "$REST_ROUNDS"); do
            a=$(cpu_ticks)
            sleep "$REST_SECONDS"
            b=$(cpu_ticks)
            line="$line $(awk -v t=$(( b - a )) -v hz="$ticks_per_second" -v s="$REST_SECONDS" 'BEGIN { printf "%8.2f", 100 * t / hz / s }')"
        done
        echo "$line"
    }

    # The title's width in a skin (the instrument keys sit at W + 387 and W + 454).
    harp_key_x() { if [ "$1" = 0 ]; then echo "$TITLE_TALV"; else echo "$TITLE_SPACE"; fi; }

    printf '%-6s %6s  %-16s %10s %s\n' "skin" "scale" "view" "px changed" "  CPU % of one core, each round"
    for skin in 0 1; do
        for pct in 100 175; do
            scale=$(awk -v p="$pct" 'BEGIN { print p / 100 }')
            name=$([ "$skin" = 0 ] && echo TALV || echo SPACE)
            write_settings "$skin" "$scale"
            start_app
            W=$(harp_key_x "$skin")
            xdotool mousemove 1999 1399
            measure "tower"
            click 807 29; measure "RANDOM"; click 807 29
            click 911 29; measure "RESET"; click 911 29
            click 885 29; measure "HISTORY"; click 885 29
            click 40 28; measure "thank-you page"; click 500 600
            click $(( W + 454 )) 29
            click 62 326; measure "harp LANES"
            click 156 326; measure "harp TIME + ARC"
            click 277 326; measure "harp HANDS+CANON"
            click 384 326; measure "harp MIDI"
            stop_app
        done
    done
}

if [ -n "${INSIDE_DISPLAY:-}" ]; then
    rest
    exit 0
fi

# The width of the title "TALV OSKA" at 24 px in each skin's font (see scripts/editor-tour.sh).
export TITLE_TALV="${TITLE_TALV:-73}" TITLE_SPACE="${TITLE_SPACE:-162}"
echo "TALV OSKA standalone at rest: nothing plays, the mouse outside the window; ${REST_SECONDS} s per round"
xvfb-run -a -s "-screen 0 2000x1400x24" "$0" --inside-display

#!/usr/bin/env bash
# What the standalone program costs at rest, as a user has it: nothing plays, the mouse waits
# outside the window. For each skin (TALV, SPACE) at 100 % and 175 % it starts the program in a
# fresh HOME under a virtual display and, in each view (the tower page, the RANDOM, RESET and
# HISTORY panels and the thank-you page over it, the harp page's four sub-pages), reads the whole
# process's CPU time (user + system, from /proc/<pid>/stat) over TALV_OSKA_REST_SECONDS (default
# 10) after a 2 s settle, TALV_OSKA_REST_ROUNDS times (default 3). It also counts the pixels that
# differ between two screenshots 0.5 s apart: a view that costs CPU while that count is 0 repaints
# unchanged pixels.
#
# Each view is measured after a menu has been used in it, as a user uses one: a click opens a
# popup menu over the editor (the tower page: ringer D's METHOD, which reaches below the window at
# 100 %; the panels: the preset menu; the harp page: MODE), the mouse goes straight down through
# it and out below the editor, and a click there closes it. The thank-you page has no menu.
#
# The floor: a bare JUCE standalone program with one parameter and JUCE's generic editor
# (bench/floor/RestFloor.cpp, built here when missing) runs at rest beside it all along, and each
# round of a view is followed by a round of the floor's process, so both see the same moment of a
# busy machine. Each line gives every round of the view and of the floor and their medians. The
# goal: every view but the thank-you page within 0.3 points of the floor.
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
build="$root/${TALV_OSKA_BUILD_DIR:-build}"
app="$build/TalvOska_artefacts/Release/Standalone/TALV OSKA"
floor="$build/bench/TalvOskaRestFloor_artefacts/Release/Standalone/REST FLOOR"
[ -x "$app" ] || { echo "no standalone program at $app (run scripts/build.sh)"; exit 1; }

if [ -z "${INSIDE_DISPLAY:-}" ]; then
    "$root/scripts/install-packages.sh" xvfb xauth x11-utils xdotool imagemagick
    cmake --build "$build" --target TalvOskaRestFloor_Standalone -j4 >/dev/null
fi
[ -x "$floor" ] || { echo "no floor program at $floor"; exit 1; }

export REST_APP="$app" REST_FLOOR="$floor" REST_ROOT="$root"
export REST_SECONDS="${TALV_OSKA_REST_SECONDS:-10}" REST_ROUNDS="${TALV_OSKA_REST_ROUNDS:-3}"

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
    floor_pid=""
    stop_floor() {
        if [ -n "$floor_pid" ]; then
            kill "$floor_pid" 2>/dev/null || true
            wait "$floor_pid" 2>/dev/null || true
        fi
    }
    trap 'stop_app; stop_floor; rm -rf "$home"' EXIT

    # The floor starts first and rests below where the program's window lies, for the whole run.
    "$REST_FLOOR" > "$HOME/floor.log" 2>&1 &
    floor_pid=$!
    sleep 4
    kill -0 "$floor_pid" 2>/dev/null || { echo "the floor program exited early"; cat "$HOME/floor.log"; exit 1; }
    xdotool windowmove "$(xdotool search --sync --onlyvisible --name "^REST FLOOR$" | head -n 1)" 0 1200 || true

    # A click at a design point, then the mouse goes to the far corner of the screen, outside
    # the window.
    click() {
        click_at "$1" "$2"
        xdotool mousemove 1999 1399
        sleep 0.8
    }

    # The popup menus' windows on the display, one id a line (JUCE names a menu's window "menu";
    # the tooltip window, made when the mouse first rests on the editor, is not one).
    menu_windows() { xwininfo -root -children | awk '$1 ~ /^0x/ && $2 == "\"menu\":" { print $1 }' | sort; }
    root_window=$(xwininfo -root | awk '/Window id:/ { print $4 }')
    screen_height=$(xwininfo -root | awk '/Height:/ { print $2 }')

    # Whether a window is mapped and viewable.
    viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

    # After a click outside every window: a window manager would give the keyboard focus to what
    # the click hit, which is what closes a JUCE 7.0.5 menu (it reads the button down from the
    # display while the pointer is outside its windows and hears no release there): the root
    # window takes it here. JUCE reads the display's events only when its connection brings new
    # data, and an event that Xlib read while the program waited for the answer to a request (the
    # menu asks where the pointer is 20 times a second) waits in Xlib's queue until the next one
    # comes: at rest, with the mouse away, none does, and the menu stays open with the focus
    # change unread. Setting the window's title again (to the same text) makes the display send it
    # a property change, which has the queue read. Each try gives the root the focus and sends
    # that change, until the menu is gone; after ten tries the run stops.
    close_menu() {
        local menu=$1 where=$2 try
        for try in $(seq 1 10); do
            xdotool windowfocus "$root_window"
            xdotool set_window --name "TALV OSKA" "$win"
            sleep 0.3
            viewable "$menu" || return 0
        done
        echo "the menu opened at $where stayed open after $try tries ($name $pct %)"
        exit 1
    }

    # A menu used as a user uses one: a click at a design point opens it (a window of its own
    # over the editor); the mouse goes straight down through it in steps, out below both the menu
    # and the editor (beside the menu where it reaches the screen's bottom edge), and a click
    # there closes it (close_menu).
    use_menu() {
        local before menu="" geometry mx my mw mh x y bottom wait
        local -a path=()
        before=$(menu_windows)
        click_at "$1" "$2"
        sleep 0.6
        # The menu's window shows (a process's first menu can take longer to map than to be made).
        for wait in $(seq 1 30); do
            menu=$(comm -13 <(echo "$before") <(menu_windows) | head -n 1)
            [ -n "$menu" ] && viewable "$menu" && break
            sleep 0.1
        done
        [ -n "$menu" ] && viewable "$menu" || { echo "no menu opened at $1,$2 ($name $pct %)"; exit 1; }
        geometry=$(xwininfo -id "$menu")
        mx=$(echo "$geometry" | awk '/Absolute upper-left X/ { print $4 }')
        my=$(echo "$geometry" | awk '/Absolute upper-left Y/ { print $4 }')
        mw=$(echo "$geometry" | awk '/Width:/ { print $2 }')
        mh=$(echo "$geometry" | awk '/Height:/ { print $2 }')
        x=$(awk -v o="$ox" -v s="$scale" -v v="$1" 'BEGIN { printf "%d", o + v * s + 0.5 }')
        y=$(awk -v o="$oy" -v s="$scale" -v v="$2" 'BEGIN { printf "%d", o + v * s + 0.5 }')
        bottom=$(( oy + eh > my + mh ? oy + eh : my + mh ))
        while [ "$y" -lt $(( bottom + 12 )) ] && [ "$y" -lt $(( screen_height - 2 )) ]; do
            y=$(( y + 12 ))
            path+=(mousemove "$x" "$y" sleep 0.02)
        done
        if [ "$y" -lt $(( my + mh )) ]; then
            path+=(mousemove $(( mx + mw + 20 )) "$y")
        fi
        xdotool "${path[@]}"
        sleep 0.3
        xdotool click 1
        close_menu "$menu" "$1,$2"
        xdotool mousemove 1999 1399
    }

    cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

    # A process's share of one core over REST_SECONDS, in percent.
    share() {
        local a b
        a=$(cpu_ticks "$1")
        sleep "$REST_SECONDS"
        b=$(cpu_ticks "$1")
        awk -v t=$(( b - a )) -v hz="$ticks_per_second" -v s="$REST_SECONDS" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
    }

    median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

    # One view at rest: the pixels that changed in 0.5 s, then its CPU share and the floor's in
    # turn, each round, and their medians.
    measure() {
        local view=$1 changed round
        local -a ours=() floors=()
        sleep 2
        import -window root -crop "${ew}x${eh}+${ox}+${oy}" +repage "$HOME/a.png"
        sleep 0.5
        import -window root -crop "${ew}x${eh}+${ox}+${oy}" +repage "$HOME/b.png"
        changed=$(compare -metric AE "$HOME/a.png" "$HOME/b.png" null: 2>&1 || true)
        for round in $(seq 1 "$REST_ROUNDS"); do
            ours+=("$(share "$pid")")
            floors+=("$(share "$floor_pid")")
        done
        printf '%-6s %4s %%  %-16s %10s  %s  %6s   | %s  %6s\n' "$name" "$pct" "$view" "$changed" \
            "$(printf '%6s' "${ours[@]}")" "$(median "${ours[@]}")" "$(printf '%6s' "${floors[@]}")" "$(median "${floors[@]}")"
    }

    # The title's width in a skin (the instrument keys sit at W + 387 and W + 454).
    harp_key_x() { if [ "$1" = 0 ]; then echo "$TITLE_TALV"; else echo "$TITLE_SPACE"; fi; }

    printf '%-6s %6s  %-16s %10s  %s\n' "skin" "scale" "view" "px changed" \
        "CPU % of one core: each round, median   | the floor's in turn, median"
    for skin in 0 1; do
        for pct in 100 175; do
            scale=$(awk -v p="$pct" 'BEGIN { print p / 100 }')
            name=$([ "$skin" = 0 ] && echo TALV || echo SPACE)
            write_settings "$skin" "$scale"
            start_app
            W=$(harp_key_x "$skin")
            xdotool mousemove 1999 1399
            # The openers' centres: ringer D's METHOD box, the preset key (it follows the
            # title), the harp page's MODE box.
            method=(134 538); preset=($(( W + 168 )) 29); mode=(683 118)
            use_menu "${method[@]}"; measure "tower"
            click 807 29; use_menu "${preset[@]}"; measure "RANDOM"; click 807 29
            click 911 29; use_menu "${preset[@]}"; measure "RESET"; click 911 29
            click 885 29; use_menu "${preset[@]}"; measure "HISTORY"; click 885 29
            click 40 28; measure "thank-you page"; click 500 600
            click $(( W + 454 )) 29
            click 62 326; use_menu "${mode[@]}"; measure "harp LANES"
            click 156 326; use_menu "${mode[@]}"; measure "harp TIME + ARC"
            click 277 326; use_menu "${mode[@]}"; measure "harp HANDS+CANON"
            click 384 326; use_menu "${mode[@]}"; measure "harp MIDI"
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

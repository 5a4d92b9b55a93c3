#!/usr/bin/env bash
# Starts the standalone program under Xvfb, checks that it is still running a few seconds later,
# that its window shows the editor (a top-level window named "TALV OSKA" at least 1000 x 640) and
# that the window carries the application icon (64 x 64) for the task bar and window switcher.
# It does so with no settings files, with both settings files (the program's own and the
# editor's) holding a value written as elements, text then an element that holds one (JUCE
# 7.0.5's XML writer crashes on that shape), beside a stored state whose length is absurd, and
# with the program's own settings file as large as it is read, full of references to control
# characters.
set -u
app="$1"
[ -x "$app" ] || { echo "no standalone program at $app"; exit 1; }

# Writes the settings files of one case into the home folder $1.
settings_for() {
    local home=$1 case=$2
    mkdir -p "$home/.config/Quenlaw"
    case "$case" in
        fresh) ;;
        elements-in-values)
            printf '%s' '<PROPERTIES><VALUE name="audioSetup">t<A><B/></A></VALUE><VALUE name="filterState" val="2147483647.AAAA"/></PROPERTIES>' \
                > "$home/.config/TALV OSKA.settings"
            printf '%s' '<PROPERTIES><VALUE name="skin">t<A><B/></A></VALUE></PROPERTIES>' \
                > "$home/.config/Quenlaw/TALV OSKA.settings" ;;
        control-references)
            { printf '%s' '<PROPERTIES><VALUE name="lastStateFile" val="'
              yes '&#1;' | head -n 340000 | tr -d '\n'
              printf '%s' '"/></PROPERTIES>'; } > "$home/.config/TALV OSKA.settings" ;;
    esac
}

failed=0
for case in fresh elements-in-values control-references; do
    home=$(mktemp -d)
    settings_for "$home" "$case"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
        "$0" > "$HOME/out.log" 2>&1 &
        pid=$!
        sleep 6
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"; rc=$?
            echo "standalone exited early with $rc"; cat "$HOME/out.log"; exit 1
        fi
        windows=$(xwininfo -root -tree)
        line=$(echo "$windows" | grep "\"TALV OSKA\"" | grep -E "[0-9]+x[0-9]+" | head -n 1)
        icon=""
        [ -n "$line" ] && icon=$(xprop -id "$(echo "$line" | awk "{print \$1}")" _NET_WM_ICON 2>&1)
        kill "$pid"; wait "$pid" 2>/dev/null
        if [ -z "$line" ]; then
            echo "no window named TALV OSKA"; echo "$windows"; exit 1
        fi
        if ! echo "$icon" | grep -qE "Icon \(64 x 64\)|= 64, 64,"; then
            echo "the window carries no 64 x 64 application icon: $(echo "$icon" | head -n 2)"; exit 1
        fi
        size=$(echo "$line" | grep -oE "[0-9]+x[0-9]+\+" | head -n 1 | tr -d "+")
        w=${size%x*}; h=${size#*x}
        if [ "$w" -lt 1000 ] || [ "$h" -lt 640 ]; then
            echo "the window is $size, too small to hold the editor"; exit 1
        fi
        echo "standalone stayed up and shows its editor in a window of $size, with its icon"
    ' "$app" | sed "s/^/$case: /"
    [ "${PIPESTATUS[0]}" -eq 0 ] || failed=1
    rm -rf "$home"
done
exit $failed

# Sourced by the scripts that drive the standalone program in a virtual display
# (editor-tour.sh, editor-rest-cpu.sh): starting and stopping it, its editor settings, where the
# editor sits in the window, and clicks at points of the 1000 x 640 design surface. The caller
# sets $app_path, $scale (1 or 1.75) and a fresh $HOME; these set $pid, $win, $ox, $oy, $ew, $eh.
pid=""
win=""
ox=0
oy=0
ew=1000
eh=640

stop_app() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$pid" 2>/dev/null || break; sleep 0.3; done
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    pid=""
}

# The editor's settings, as the editor stores them: skin 0 TALV, 1 SPACE; scale 1.0 or 1.75.
write_settings() {
    rm -rf "$HOME/Quenlaw" "$HOME/.config/Quenlaw"
    mkdir -p "$HOME/.config/Quenlaw"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="skin" val="%s"/>\n  <VALUE name="scale" val="%s"/>\n</PROPERTIES>\n' \
        "$1" "$2" > "$HOME/.config/Quenlaw/TALV OSKA.settings"
}

# Finds the program's window and where the editor sits in it: centred, as far above the bottom
# as from the sides (the window's own border; its title bar is on top).
locate() {
    local geometry x y w h
    win=$(xdotool search --sync --onlyvisible --name "^TALV OSKA$" | head -n 1)
    xdotool windowmove "$win" 0 0 || true
    sleep 0.5
    geometry=$(xwininfo -id "$win")
    x=$(echo "$geometry" | awk '/Absolute upper-left X/ { print $4 }')
    y=$(echo "$geometry" | awk '/Absolute upper-left Y/ { print $4 }')
    w=$(echo "$geometry" | awk '/Width:/ { print $2 }')
    h=$(echo "$geometry" | awk '/Height:/ { print $2 }')
    ew=$(awk -v s="$scale" 'BEGIN { printf "%d", 1000 * s + 0.5 }')
    eh=$(awk -v s="$scale" 'BEGIN { printf "%d", 640 * s + 0.5 }')
    ox=$(( x + (w - ew) / 2 ))
    oy=$(( y + h - eh - (w - ew) / 2 ))
}

start_app() {
    "$app_path" > "$HOME/app.log" 2>&1 &
    pid=$!
    sleep 4
    kill -0 "$pid" 2>/dev/null || { echo "the program exited early"; cat "$HOME/app.log"; exit 1; }
    locate
}

# A click at a design point; the caller moves the mouse away afterwards.
click_at() {
    local x y
    x=$(awk -v o="$ox" -v s="$scale" -v v="$1" 'BEGIN { printf "%d", o + v * s + 0.5 }')
    y=$(awk -v o="$oy" -v s="$scale" -v v="$2" 'BEGIN { printf "%d", o + v * s + 0.5 }')
    xdotool mousemove "$x" "$y" click 1
}

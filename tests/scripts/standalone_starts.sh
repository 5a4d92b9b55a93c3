#!/usr/bin/env bash
# Starts the standalone program under Xvfb and checks that it is still running a few seconds later.
set -u
app="$1"
[ -x "$app" ] || { echo "no standalone program at $app"; exit 1; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$0" > "$HOME/out.log" 2>&1 &
    pid=$!
    sleep 5
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"; wait "$pid" 2>/dev/null; echo "standalone stayed up"; exit 0
    fi
    wait "$pid"; rc=$?
    echo "standalone exited early with $rc"; cat "$HOME/out.log"; exit 1
' "$app"

#!/usr/bin/env bash
# Runs a test command and, if it fails, runs it up to twice more. Only for the tests in real windows
# under Xvfb: with no window manager, focus and the first mapping of a window depend on the X
# server's timing, and one run in a few loses a click or a key. A fault that is really there fails
# every run.
for attempt in 1 2; do
    "$@" && exit 0
    echo "== failed (attempt $attempt); running again (window tests depend on the X server's timing)"
done
exec "$@"

#!/usr/bin/env bash
# Runs a test command and, if it fails, runs it once more. Only for the tests in real windows under
# Xvfb: with no window manager, focus and the first mapping of a window depend on the X server's
# timing on a loaded machine. A fault that is really there fails both runs.
"$@" && exit 0
echo "== failed once; running again (window tests depend on the X server's timing)"
exec "$@"

#!/usr/bin/env bash
# Runs a test command and, if it fails, runs it up to twice more. Only for the tests in real windows
# under Xvfb: with no window manager, focus and the first mapping of a window depend on the X
# server's timing, and one run in a few loses a click or a key. A fault that is really there fails
# every run.
#
#   retry_once.sh SECONDS COMMAND [ARGUMENTS...]
#
# Each attempt has its own bound of SECONDS: an attempt still running then is ended (TERM to the
# attempt's whole process group, the virtual X server with it, and KILL 10 s later) and counts as
# a failed one, so a hung attempt leaves the time of the next ones to them. The test's own timeout
# covers every attempt (tests/CMakeLists.txt).
set -u
seconds=$1
shift
attempts=3
for attempt in $(seq "$attempts"); do
    status=0
    began=$(date +%s)
    timeout --kill-after=10 "$seconds" "$@" || status=$?
    [ "$status" -eq 0 ] && exit 0
    case "$status" in
        124|137) why="still running after $seconds s, ended" ;;
        *) why="exit status $status after $(( $(date +%s) - began )) s" ;;
    esac
    if [ "$attempt" -lt "$attempts" ]; then
        echo "== failed (attempt $attempt: $why); running again (window tests depend on the X server's timing)"
    else
        echo "== failed (attempt $attempt: $why)"
    fi
done
exit "$status"

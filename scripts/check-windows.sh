#!/usr/bin/env bash
# Checks the Windows deliverables that scripts/build-windows.sh built:
#   - the VST3 module exports GetPluginFactory, InitDll and ExitDll and nothing else, and needs no
#     MinGW runtime DLL;
#   - the module and the standalone program carry the application icon (two icon groups);
#   - under wine64 inside Xvfb, with a fresh Wine prefix: the host test (class identity, version
#     resource, parameters, MIDI through processBlock, state saved and restored), and the
#     editor opened in a host window of its own; the standalone program starts, shows its window
#     "TALV OSKA" and stays up (a crash ends it: Wine's crash debugger is switched off), and from
#     the screen's pixels: its editor is drawn, and it repaints after a click and from its timer
#     (tests/windows/standalone_window.sh). The screenshots land in <build folder>/windows-check.
#   TALV_OSKA_WIN_BUILD_DIR  build folder (default build-win)
set -uo pipefail
cd "$(dirname "$0")/.."
build="${TALV_OSKA_WIN_BUILD_DIR:-$PWD/build-win}"
release="$build/TalvOska_artefacts/Release"
module="$release/VST3/TALV OSKA.vst3/Contents/x86_64-win/TALV OSKA.vst3"
app="$release/Standalone/TALV OSKA.exe"
host_test="$build/tests/windows/talv_oska_host_test_artefacts/Release/talv_oska_host_test.exe"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

passed=0
failed=0
pass() { echo "PASS: $*"; passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

for f in "$module" "$app" "$host_test"; do
    [ -f "$f" ] || { echo "missing: $f (run scripts/build-windows.sh first)"; exit 1; }
done

# --- Exports and runtime DLLs, read from the PE headers ---------------------------------------
dump=$(x86_64-w64-mingw32-objdump -p "$module")
exports=$(echo "$dump" | awk '/\[Ordinal\/Name Pointer\] Table/{f=1; next} f && /^[ \t]*\[/{print $NF; next} f{f=0}' | sort | tr '\n' ' ')
if [ "$exports" = "ExitDll GetPluginFactory InitDll " ]; then
    pass "module exports $exports"
else
    fail "module exports '$exports', expected 'ExitDll GetPluginFactory InitDll'"
fi

for f in "$module" "$app"; do
    dlls=$(x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
    if echo "$dlls" | grep -qE '^(libstdc\+\+|libgcc|libwinpthread|libpng|libjpeg|zlib)'; then
        fail "$(basename "$f") needs MinGW DLLs: $(echo $dlls)"
    else
        pass "$(basename "$f") needs only system DLLs"
    fi
done

# --- The application icon, read from the resources ---------------------------------------------
# Both programs carry the icon as two icon groups (JUCE's resource file names it twice), each
# with the 16, 32, 48 and 256 pixel images made from resources/icon.
icons=$(mktemp -d)
for f in "$module" "$app"; do
    name=$(basename "$f")
    groups=$(wrestool -l --type=14 "$f" 2>/dev/null | grep -c 'type=14')
    rm -f "$icons"/*
    wrestool -x --type=14 -o "$icons" "$f" 2>/dev/null
    sizes=$(for ico in "$icons"/*; do [ -f "$ico" ] && icotool -l "$ico"; done | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -nu | tr '\n' ' ')
    sizes="${sizes% }"
    if [ "$groups" -eq 2 ] && [ "$sizes" = "16 32 48 256" ]; then
        pass "$name carries the application icon: $groups icon groups of $sizes px"
    else
        fail "$name carries $groups icon groups (expected 2) of sizes '$sizes' (expected '16 32 48 256')"
    fi
done
rm -rf "$icons"

# --- Under Wine -------------------------------------------------------------------------------
# A fresh prefix per run: the plug-in's settings and MIDI map files land in its user folders.
# No Mono or Gecko: the programs need neither, and their install prompts would wait for a click.
prefix=$(mktemp -d)
logs=$(mktemp -d)
# HOME too: Wine links the prefix's Documents and Music folders to those under HOME.
mkdir -p "$prefix/home"
export HOME="$prefix/home" WINEPREFIX="$prefix/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() { "$wineserver" -k 2>/dev/null; rm -rf "$prefix" "$logs"; }
trap cleanup EXIT

shots="$build/windows-check"
window_check="$PWD/tests/windows/standalone_window.sh"
export wine wineserver host_test app logs shots window_check
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    timeout 300 "$wine" wineboot -i > "$logs/wineboot.log" 2>&1
    # A crash ends the program instead of waiting in the Wine debugger, which would look like "up".
    "$wine" reg add "HKCU\\Software\\Wine\\WineDbg" /v ShowCrashDialog /t REG_DWORD /d 0 /f >> "$logs/wineboot.log" 2>&1
    "$wine" reg delete "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug" /v Debugger /f >> "$logs/wineboot.log" 2>&1
    "$wineserver" -w

    timeout 600 "$wine" "$host_test" --gtest_color=no > "$logs/host.log" 2>&1
    echo $? > "$logs/host.rc"

    "$window_check" "$wine" "$app" "$shots" "$logs/app.results"
    "$wineserver" -k 2>/dev/null
    "$wineserver" -w 2>/dev/null
    true
'

cat "$logs/host.log" 2>/dev/null | tr -d '\r'
if [ "$(cat "$logs/host.rc" 2>/dev/null)" = "0" ] && grep -q '\[  PASSED  \]' "$logs/host.log"; then
    pass "host test under Wine"
else
    fail "host test under Wine (exit $(cat "$logs/host.rc" 2>/dev/null))"
fi

if [ -s "$logs/app.results" ]; then
    while IFS= read -r line; do
        case "$line" in
            PASS:*) pass "${line#PASS: }" ;;
            FAIL:*) fail "${line#FAIL: }" ;;
            *) echo "$line" ;;
        esac
    done < "$logs/app.results"
else
    fail "standalone TALV OSKA.exe under Wine: not run"
fi

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# Cross-builds the 64-bit Windows deliverables on Debian with MinGW-w64: the VST3 bundle
# "TALV OSKA.vst3" and the standalone "TALV OSKA.exe", from the same sources as the Linux build,
# together with the Windows host test that scripts/check-windows.sh runs under Wine.
#
# Installs what it needs with apt-get, cross-builds static libpng, libjpeg-turbo and expat from
# Debian's source packages into a private prefix (cached: built once per compiler and recipe), then
# configures and builds. Extra arguments go to the CMake configure step.
#
#   TALV_OSKA_WIN_BUILD_DIR  build folder (default build-win)
#   TALV_OSKA_WIN_DEPS       prefix for the cross-built libraries (default build-win-deps/prefix)
#   TALV_OSKA_JOBS           parallel jobs (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
build="${TALV_OSKA_WIN_BUILD_DIR:-$repo/build-win}"
deps_root="$repo/build-win-deps"
prefix="${TALV_OSKA_WIN_DEPS:-$deps_root/prefix}"
jobs="${TALV_OSKA_JOBS:-$(nproc)}"
toolchain="$repo/cmake/mingw-w64-x86_64.cmake"
started=$(date +%s)

say() { echo "[build-windows $(( $(date +%s) - started ))s] $*"; }

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# --- 1. Packages --------------------------------------------------------------------------------
# The -posix MinGW compiler: the -win32 one has no std::mutex. libgtest-dev brings the GoogleTest
# sources, built here for Windows. dpkg-dev gives `apt-get source` its unpacker; with x11-utils
# (xwininfo), xdotool and imagemagick scripts/check-windows.sh finds the standalone program's
# window, clicks it and compares its screenshots; with icoutils it reads the programs' icons;
# patch applies the project's patches to its copy of JUCE's plug-in wrappers (cmake/patches);
# fonts-wqy-microhei is the face with Chinese outlines that the check gives Wine's prefix.
packages=(cmake ninja-build ccache juce-modules-source libgtest-dev
          mingw-w64 g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
          wine64 xvfb xauth x11-utils xdotool imagemagick dpkg-dev icoutils patch fonts-wqy-microhei)
"$repo/scripts/install-packages.sh" "${packages[@]}"

# --- 2. Static libpng, libjpeg-turbo and expat for MinGW (Debian ships none of them) -------------
# The stamp names the compiler, the toolchain file and this recipe: a change to any rebuilds them.
recipe=4
stamp_text="recipe $recipe; $(x86_64-w64-mingw32-g++-posix --version | head -n1); $(sha1sum "$toolchain" | cut -c1-40)"
stamp="$prefix/.talv-oska-stamp"

build_deps() {
    local src="$deps_root/src"
    rm -rf "$src" "$prefix"
    mkdir -p "$src" "$prefix"

    # Source packages need deb-src entries: derive a list of our own from the machine's apt sources.
    if ! apt-cache showsrc libpng1.6 2>/dev/null | grep -q '^Package:'; then
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
            sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
                | $sudo tee /etc/apt/sources.list.d/talv-oska-src.sources >/dev/null
        elif [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
            sed -n 's/^deb /deb-src /p' /etc/apt/sources.list \
                | $sudo tee /etc/apt/sources.list.d/talv-oska-src.list >/dev/null
        fi
        $sudo apt-get update -qq
    fi

    # A mirror may lack the newest version's files (a security update): take the newest that comes.
    fetch_source() {
        local v
        for v in $(apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -Vru); do
            (cd "$src" && apt-get source -qq "$1=$v" >/dev/null 2>&1) && return 0
        done
        echo "apt-get source $1 failed"; exit 1
    }
    say "fetching the libpng, libjpeg-turbo and expat sources"
    fetch_source libpng1.6
    fetch_source libjpeg-turbo
    fetch_source expat
    local png_src jpeg_src expat_src
    png_src=$(find "$src" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n1)
    jpeg_src=$(find "$src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)
    expat_src=$(find "$src" -maxdepth 1 -type d -name 'expat-*' | head -n1)
    [ -n "$png_src" ] && [ -n "$jpeg_src" ] && [ -n "$expat_src" ] || { echo "source packages not unpacked"; exit 1; }
    [ -f "$expat_src/CMakeLists.txt" ] || expat_src="$expat_src/expat"   # the library lies in expat/ there

    local common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
                  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_COMPILER_LAUNCHER=ccache
                  -Wno-dev)

    say "building libpng"
    cmake -S "$png_src" -B "$src/png-build" "${common[@]}" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON >/dev/null
    cmake --build "$src/png-build" --target install -j"$jobs" >/dev/null

    # No SIMD: it needs nasm, and decoding speed of the few images the program has does not matter.
    say "building libjpeg-turbo"
    cmake -S "$jpeg_src" -B "$src/jpeg-build" "${common[@]}" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF >/dev/null
    cmake --build "$src/jpeg-build" --target install -j"$jobs" >/dev/null

    # The XML reader for outside files (content/SafeXml). Static, so users of its header define
    # XML_STATIC (the project's CMakeLists does).
    say "building expat"
    cmake -S "$expat_src" -B "$src/expat-build" "${common[@]}" \
        -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
        -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF >/dev/null
    # Debian's patches test `#if XML_DTD == 1`, as its own (autotools) configuration defines it;
    # expat's CMake configuration defines it empty.
    sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' "$src/expat-build/expat_config.h"
    cmake --build "$src/expat-build" --target install -j"$jobs" >/dev/null

    # JUCE includes jpeglib.h inside its own namespace after windows.h has read rpcndr.h, where
    # the Windows jconfig.h would skip its `boolean` typedef: declare it unconditionally. JUCE
    # also reads jpegint.h, which the library does not install.
    local jconfig="$prefix/include/jconfig.h"
    perl -0pi -e 's/#ifndef __RPCNDR_H__[^\n]*\n(typedef unsigned char boolean;)\n#endif/$1/' "$jconfig"
    grep -q '^typedef unsigned char boolean;' "$jconfig" || { echo "could not patch $jconfig"; exit 1; }
    cp "$jpeg_src/jpegint.h" "$prefix/include/"

    echo "$stamp_text" > "$stamp"
    rm -rf "$src"
}

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_text" ]; then
    say "libpng, libjpeg-turbo and expat: cached in $prefix"
else
    build_deps
fi

# --- 3. Configure and build ---------------------------------------------------------------------
# The cross find-root mode hides the host's packages, so JUCE's CMake folder is passed directly;
# the Linux juceaide it names works as the host tool.
juce_dir=$(ls -d /usr/lib/*/cmake/JUCE-* 2>/dev/null | sort -V | tail -n1)
[ -n "$juce_dir" ] || { echo "JUCE's CMake package not found"; exit 1; }

# Paths below the repository are hashed relative to it, so a fresh clone elsewhere hits the cache.
export CCACHE_BASEDIR="$repo"

say "configuring $build"
cmake -S "$repo" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DTALV_OSKA_WIN_DEPS="$prefix" \
    -DJUCE_DIR="$juce_dir" \
    -DCMAKE_BUILD_TYPE=Release \
    -DTALV_OSKA_BENCH=OFF \
    "$@" >/dev/null

# With the application icon, JUCE's VST3 bundle gets it as Plugin.ico with a desktop.ini, and
# Windows' attrib marks both as system files so that Explorer shows it. A Linux file system keeps
# no such flag and has no attrib: a stand-in that does nothing takes its place for this build.
host_tools="$build/host-tools"
mkdir -p "$host_tools"
printf '#!/bin/sh\n# Stands in for Windows attrib: a Linux file system keeps no system flag.\nexit 0\n' > "$host_tools/attrib"
chmod +x "$host_tools/attrib"
export PATH="$host_tools:$PATH"

# Every JUCE module compiles against the copy with the project's patches, as on Linux.
cmake -DCOMPILE_COMMANDS="$build/compile_commands.json" -DJUCE_MODULES=/usr/share/juce/modules \
      -DPATCHED_MODULES="$build/juce-patched" -P "$repo/tests/scripts/patched-juce-headers.cmake"

say "building with $jobs jobs"
cmake --build "$build" -j"$jobs"
say "done: $build/TalvOska_artefacts/Release"

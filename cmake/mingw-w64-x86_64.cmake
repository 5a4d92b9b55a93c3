# Cross-compiles the 64-bit Windows build on Debian with MinGW-w64.
#
# The -posix compilers are the ones with std::thread and std::mutex, which JUCE needs.
# Libraries are searched in the MinGW sysroot (zlib) and in the private prefix that
# scripts/build-windows.sh fills with static libpng, libjpeg and expat (TALV_OSKA_WIN_DEPS).
# Everything links statically, so the binaries need no MinGW runtime DLLs beside them.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TALV_OSKA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TALV_OSKA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TALV_OSKA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TALV_OSKA_MINGW}-windres)

# The prefix is handed down to try_compile projects through the environment.
if(NOT TALV_OSKA_WIN_DEPS AND DEFINED ENV{TALV_OSKA_WIN_DEPS})
    set(TALV_OSKA_WIN_DEPS "$ENV{TALV_OSKA_WIN_DEPS}")
endif()
if(TALV_OSKA_WIN_DEPS)
    set(ENV{TALV_OSKA_WIN_DEPS} "${TALV_OSKA_WIN_DEPS}")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${TALV_OSKA_MINGW} ${TALV_OSKA_WIN_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

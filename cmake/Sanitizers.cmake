# AddressSanitizer and UndefinedBehaviorSanitizer for every target of the build (JUCE included),
# set before the first target is created. Undefined behaviour stays recoverable at compile time so
# that the run can suppress known findings inside JUCE itself (fuzz/ubsan-suppressions.txt);
# scripts/sanitize-and-fuzz.sh halts on every other one.
# With TALV_OSKA_FUZZ the same objects also carry libFuzzer's coverage instrumentation, so one
# build directory serves the unit tests and the fuzz targets: the shared code's JUCE the unit tests
# and the linked targets, the JUCE hosting library the window host test and the hosted targets.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TALV_OSKA_SANITIZE needs clang (e.g. -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14)")
endif()

add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

if(TALV_OSKA_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

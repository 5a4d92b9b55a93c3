# AddressSanitizer and UndefinedBehaviorSanitizer for every target of the build (JUCE included),
# set before the first target is created. Any finding ends the program with an error.
# With TALV_OSKA_FUZZ the same objects also carry libFuzzer's coverage instrumentation, so one
# build directory (and one compile of JUCE) serves the unit tests and the fuzz targets.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TALV_OSKA_SANITIZE needs clang (e.g. -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14)")
endif()

add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

if(TALV_OSKA_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

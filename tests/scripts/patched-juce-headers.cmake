# Fails when a program of the build folder compiles a file against JUCE's own module folder
# instead of the build's copy with the project's patches to juce_core's headers: a file compiled
# against JUCE's own headers would step through UTF-8 the unpatched way, inline, in that program.
#
#   cmake -DCOMPILE_COMMANDS=<build>/compile_commands.json -DJUCE_MODULES=<JUCE's module folder>
#         -DPATCHED_MODULES=<the copy> -P tests/scripts/patched-juce-headers.cmake
foreach(variable COMPILE_COMMANDS JUCE_MODULES PATCHED_MODULES)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} not given")
    endif()
endforeach()
if(NOT EXISTS ${COMPILE_COMMANDS})
    message(FATAL_ERROR "${COMPILE_COMMANDS} is missing: configure with CMAKE_EXPORT_COMPILE_COMMANDS")
endif()

string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" juce "${JUCE_MODULES}")
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" patched "${PATCHED_MODULES}")
file(STRINGS ${COMPILE_COMMANDS} commands REGEX "^ *\"command\": ")

set(checked 0)
set(with_copy 0)
set(wrong "")
foreach(command IN LISTS commands)
    math(EXPR checked "${checked} + 1")
    # JUCE's folder itself as an include folder (its subfolders, the VST3 SDK's say, are fine).
    if(command MATCHES "(-I|-isystem |-iquote |/I)\"?${juce}/?(\\\\?\"| |$)")
        string(REGEX REPLACE "^ *\"command\": \"([^ ]* )*-o ([^ ]*) .*" "\\2" object "${command}")
        string(APPEND wrong "  ${object}\n")
    endif()
    if(command MATCHES "(-I|-isystem )\"?${patched}")
        math(EXPR with_copy "${with_copy} + 1")
    endif()
endforeach()

if(checked EQUAL 0 OR with_copy EQUAL 0)
    message(FATAL_ERROR "No compile command in ${COMPILE_COMMANDS} reads the patched copy ${PATCHED_MODULES}")
endif()
if(NOT wrong STREQUAL "")
    message(FATAL_ERROR "Compiled against JUCE's own headers in ${JUCE_MODULES}:\n${wrong}")
endif()
message(STATUS "${checked} compile commands, ${with_copy} of them with the patched copy, none with ${JUCE_MODULES}")

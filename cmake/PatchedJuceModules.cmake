# JUCE's plug-in wrappers (the juce_audio_plugin_client module) with the project's patches to them:
# the module is copied into the build tree, every patch in cmake/patches is applied to the copy with
# patch(1), and the VST3 and standalone wrappers are compiled from the copy, for the Linux and the
# Windows builds alike. JUCE's own folder stays untouched. Why each patch exists is written at its top.
#
# A patch that does not apply stops the configuration. The copy is made again when a patch or the
# JUCE file it changes differs from the last time (a stamp holds their hashes); both are configure
# dependencies, so editing a patch re-runs CMake at the next build.
#
# Included after find_package(JUCE). Sets TALV_OSKA_PATCHED_MODULES, the folder holding the patched
# module, which goes before JUCE's modules on the include path of the code that includes the
# module's headers (the standalone window).

find_program(TALV_OSKA_PATCH_PROGRAM patch)
if(NOT TALV_OSKA_PATCH_PROGRAM)
    message(FATAL_ERROR "patch(1) is missing: run scripts/setup.sh")
endif()

set(TALV_OSKA_JUCE_PATCHES
    ${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-state.patch
    ${CMAKE_CURRENT_LIST_DIR}/patches/juce-standalone-load-state.patch)

set(TALV_OSKA_PATCHED_MODULES ${CMAKE_BINARY_DIR}/juce-patched)
set(talv_oska_module_original ${JUCE_MODULES_DIR}/juce_audio_plugin_client)
set(talv_oska_module_copy ${TALV_OSKA_PATCHED_MODULES}/juce_audio_plugin_client)
set(talv_oska_patched_originals
    ${talv_oska_module_original}/VST3/juce_VST3_Wrapper.cpp
    ${talv_oska_module_original}/Standalone/juce_StandaloneFilterWindow.h)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${TALV_OSKA_JUCE_PATCHES} ${talv_oska_patched_originals})

set(talv_oska_stamp_text "")
foreach(file ${TALV_OSKA_JUCE_PATCHES} ${talv_oska_patched_originals})
    file(SHA256 ${file} hash)
    string(APPEND talv_oska_stamp_text "${hash} ${file}\n")
endforeach()
set(talv_oska_stamp ${TALV_OSKA_PATCHED_MODULES}/patches.stamp)
set(talv_oska_last_stamp "")
if(EXISTS ${talv_oska_stamp})
    file(READ ${talv_oska_stamp} talv_oska_last_stamp)
endif()

if(NOT talv_oska_last_stamp STREQUAL talv_oska_stamp_text OR NOT EXISTS ${talv_oska_module_copy})
    message(STATUS "Patching a copy of juce_audio_plugin_client in ${TALV_OSKA_PATCHED_MODULES}")
    file(REMOVE_RECURSE ${TALV_OSKA_PATCHED_MODULES})
    file(COPY ${talv_oska_module_original} DESTINATION ${TALV_OSKA_PATCHED_MODULES})
    foreach(patch ${TALV_OSKA_JUCE_PATCHES})
        execute_process(
            COMMAND ${TALV_OSKA_PATCH_PROGRAM} -p1 --forward --batch --fuzz=0 --no-backup-if-mismatch
                    -d ${TALV_OSKA_PATCHED_MODULES} -i ${patch}
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            file(REMOVE_RECURSE ${TALV_OSKA_PATCHED_MODULES})
            message(FATAL_ERROR "${patch} does not apply to ${talv_oska_module_original}:\n${output}")
        endif()
    endforeach()
    file(WRITE ${talv_oska_stamp} "${talv_oska_stamp_text}")
endif()

# Debian's JUCE makes each wrapper an interface library whose sources are the module's .cpp files
# in JUCE's folder: the wrappers this project builds take them from the copy instead (their own
# includes are relative, so they read the patched files beside them).
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" talv_oska_original_pattern "${talv_oska_module_original}")
foreach(target juce_audio_plugin_client_VST3 juce_audio_plugin_client_Standalone juce_audio_plugin_client_utils)
    if(NOT TARGET ${target})
        message(FATAL_ERROR "JUCE defines no target ${target}: the patched wrappers cannot be used")
    endif()
    get_target_property(sources ${target} INTERFACE_SOURCES)
    list(TRANSFORM sources REPLACE "^${talv_oska_original_pattern}/" "${talv_oska_module_copy}/")
    if(NOT sources MATCHES "${talv_oska_module_copy}/")
        message(FATAL_ERROR "${target} compiles no source from ${talv_oska_module_original}")
    endif()
    set_target_properties(${target} PROPERTIES INTERFACE_SOURCES "${sources}")
endforeach()

# JUCE's plug-in wrappers (the juce_audio_plugin_client module) and juce_core with the project's
# patches to them: the modules are copied into the build tree, every patch in cmake/patches is
# applied to the copies with patch(1), and the VST3 and standalone wrappers and juce_core are
# compiled from the copies by every program built here, for the Linux and the Windows builds alike.
# JUCE's own folder stays untouched. Why each patch exists is written at its top.
#
# A patch that does not apply stops the configuration. The copy is made again when a patch or the
# JUCE file it changes differs from the last time (a stamp holds their hashes); both are configure
# dependencies, so editing a patch re-runs CMake at the next build.
#
# Included after find_package(JUCE). Sets TALV_OSKA_PATCHED_MODULES, the folder holding the patched
# modules, which goes before JUCE's modules on the include path of the code that includes the
# wrapper's headers (the standalone window). Only juce_core's .cpp files are patched, none of its
# headers: code elsewhere that includes juce_core's headers from JUCE's folder sees the same ones.

find_program(TALV_OSKA_PATCH_PROGRAM patch)
if(NOT TALV_OSKA_PATCH_PROGRAM)
    message(FATAL_ERROR "patch(1) is missing: run scripts/setup.sh")
endif()

set(TALV_OSKA_JUCE_PATCHES
    ${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-state.patch
    ${CMAKE_CURRENT_LIST_DIR}/patches/juce-standalone-load-state.patch
    ${CMAKE_CURRENT_LIST_DIR}/patches/juce-string-bytes.patch)

set(TALV_OSKA_PATCHED_MODULES ${CMAKE_BINARY_DIR}/juce-patched)
set(talv_oska_patched_module_names juce_audio_plugin_client juce_core)
set(talv_oska_patched_originals
    ${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp
    ${JUCE_MODULES_DIR}/juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h
    ${JUCE_MODULES_DIR}/juce_core/text/juce_String.cpp)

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

set(talv_oska_copies_missing FALSE)
foreach(module ${talv_oska_patched_module_names})
    if(NOT EXISTS ${TALV_OSKA_PATCHED_MODULES}/${module})
        set(talv_oska_copies_missing TRUE)
    endif()
endforeach()

if(NOT talv_oska_last_stamp STREQUAL talv_oska_stamp_text OR talv_oska_copies_missing)
    message(STATUS "Patching copies of ${talv_oska_patched_module_names} in ${TALV_OSKA_PATCHED_MODULES}")
    file(REMOVE_RECURSE ${TALV_OSKA_PATCHED_MODULES})
    foreach(module ${talv_oska_patched_module_names})
        file(COPY ${JUCE_MODULES_DIR}/${module} DESTINATION ${TALV_OSKA_PATCHED_MODULES})
    endforeach()
    foreach(patch ${TALV_OSKA_JUCE_PATCHES})
        execute_process(
            COMMAND ${TALV_OSKA_PATCH_PROGRAM} -p1 --forward --batch --fuzz=0 --no-backup-if-mismatch
                    -d ${TALV_OSKA_PATCHED_MODULES} -i ${patch}
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            file(REMOVE_RECURSE ${TALV_OSKA_PATCHED_MODULES})
            message(FATAL_ERROR "${patch} does not apply to the modules in ${JUCE_MODULES_DIR}:\n${output}")
        endif()
    endforeach()
    file(WRITE ${talv_oska_stamp} "${talv_oska_stamp_text}")
endif()

# Debian's JUCE makes each module and wrapper an interface library whose sources are the module's
# .cpp files in JUCE's folder: the targets this project builds take them from the copies instead
# (their own includes are relative, so they read the patched files beside them).
function(talv_oska_use_patched_copy module)
    set(original ${JUCE_MODULES_DIR}/${module})
    set(copy ${TALV_OSKA_PATCHED_MODULES}/${module})
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" original_pattern "${original}")
    foreach(target ${ARGN})
        if(NOT TARGET ${target})
            message(FATAL_ERROR "JUCE defines no target ${target}: the patched ${module} cannot be used")
        endif()
        get_target_property(sources ${target} INTERFACE_SOURCES)
        list(TRANSFORM sources REPLACE "^${original_pattern}/" "${copy}/")
        if(NOT sources MATCHES "${copy}/")
            message(FATAL_ERROR "${target} compiles no source from ${original}")
        endif()
        set_target_properties(${target} PROPERTIES INTERFACE_SOURCES "${sources}")
    endforeach()
endfunction()

talv_oska_use_patched_copy(juce_audio_plugin_client
    juce_audio_plugin_client_VST3 juce_audio_plugin_client_Standalone juce_audio_plugin_client_utils)
talv_oska_use_patched_copy(juce_core juce_core)

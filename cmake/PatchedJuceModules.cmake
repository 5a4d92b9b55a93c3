# JUCE's plug-in wrappers (the juce_audio_plugin_client module) and juce_core with the project's
# patches to them: the modules are copied into the build tree, every patch in cmake/patches is
# applied to the copies with patch(1), and the VST3 and standalone wrappers and juce_core are
# compiled from the copies by every program built here, for the Linux and the Windows builds alike.
# JUCE's own folder stays untouched. Why each patch exists is written at its top.
#
# A patch that does not apply stops the configuration. The copy is made again when a patch or any
# file of a copied module differs from the last time (a stamp holds their hashes); all of them are
# configure dependencies, so editing a patch re-runs CMake at the next build.
#
# Included after find_package(JUCE). Sets TALV_OSKA_PATCHED_MODULES, a folder that holds every JUCE
# module: the patched copies, and links to JUCE's own folder for the others. Some patches change
# juce_core's headers (its UTF-8 reading), so every JUCE module of every program must be compiled
# against the copy's headers: the include folder every JUCE module target passes on is this
# folder, not JUCE's (tests/scripts/patched-juce-headers.cmake checks every compile command).

find_program(TALV_OSKA_PATCH_PROGRAM patch)
if(NOT TALV_OSKA_PATCH_PROGRAM)
    message(FATAL_ERROR "patch(1) is missing: run scripts/setup.sh")
endif()

set(TALV_OSKA_JUCE_PATCHES
    ${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-state.patch
    ${CMAKE_CURRENT_LIST_DIR}/patches/juce-standalone-load-state.patch
    ${CMAKE_CURRENT_LIST_DIR}/patches/juce-string-bytes.patch
    ${CMAKE_CURRENT_LIST_DIR}/patches/juce-utf8-stepping.patch)

set(TALV_OSKA_PATCHED_MODULES ${CMAKE_BINARY_DIR}/juce-patched)
set(talv_oska_patched_module_names juce_audio_plugin_client juce_core)
# Every file of the copied modules, the patched ones among them: the copy is made of all of them.
set(talv_oska_copied_files "")
foreach(module ${talv_oska_patched_module_names})
    file(GLOB_RECURSE files LIST_DIRECTORIES false ${JUCE_MODULES_DIR}/${module}/*)
    list(APPEND talv_oska_copied_files ${files})
endforeach()
list(SORT talv_oska_copied_files)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${TALV_OSKA_JUCE_PATCHES} ${talv_oska_copied_files})

set(talv_oska_stamp_text "")
foreach(file ${TALV_OSKA_JUCE_PATCHES} ${talv_oska_copied_files})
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

# The other modules are linked into the folder, so that it is the one folder JUCE's headers are
# read from: a module header includes the modules it needs as <juce_core/juce_core.h>.
file(GLOB talv_oska_juce_modules LIST_DIRECTORIES true RELATIVE ${JUCE_MODULES_DIR} ${JUCE_MODULES_DIR}/juce_*)
foreach(module ${talv_oska_juce_modules})
    if(IS_DIRECTORY ${JUCE_MODULES_DIR}/${module} AND NOT module IN_LIST talv_oska_patched_module_names
       AND NOT EXISTS ${TALV_OSKA_PATCHED_MODULES}/${module})
        file(CREATE_LINK ${JUCE_MODULES_DIR}/${module} ${TALV_OSKA_PATCHED_MODULES}/${module} SYMBOLIC)
    endif()
endforeach()

# Every JUCE target that passes JUCE's module folder on as an include folder passes this one instead.
get_property(talv_oska_juce_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
set(talv_oska_redirected 0)
foreach(target ${talv_oska_juce_targets})
    get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
    if(dirs AND ${JUCE_MODULES_DIR} IN_LIST dirs)
        string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" modules_pattern "${JUCE_MODULES_DIR}")
        list(TRANSFORM dirs REPLACE "^${modules_pattern}$" "${TALV_OSKA_PATCHED_MODULES}")
        set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${dirs}")
        math(EXPR talv_oska_redirected "${talv_oska_redirected} + 1")
    endif()
endforeach()
if(talv_oska_redirected EQUAL 0 OR NOT TARGET juce_core)
    message(FATAL_ERROR "No JUCE module target found to read the patched headers: include this after find_package(JUCE)")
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

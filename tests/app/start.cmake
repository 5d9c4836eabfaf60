# SPDX-License-Identifier: GPL-3.0-or-later
# Runs PROGRAM with ARGUMENTS ("|" between them) and with nothing to fall
# back on: no Wayland, no offscreen platform. DISPLAY_NAME is its DISPLAY,
# tried on X11 itself; with none there is no DISPLAY at all, and Qt picks
# its platform as it would for a user. PLATFORM, when given, is its
# QT_QPA_PLATFORM ("|" between the platforms Qt is to try in turn). With
# WITHOUT_PLUGINS a copy of it runs, beside a qt.conf that gives Qt an empty
# folder of plugins. Checks the exit code against CODE, standard output
# against the regular expression OUT (nothing when not given), and
# standard error against ERR: one line that matches it, or nothing.
#
# The environment is set here rather than through "cmake -E env", which
# reports a child killed by a signal as exit code 1.
unset(ENV{WAYLAND_DISPLAY})
if(DEFINED DISPLAY_NAME)
    set(ENV{DISPLAY} "${DISPLAY_NAME}")
    set(ENV{QT_QPA_PLATFORM} xcb)
else()
    unset(ENV{DISPLAY})
    unset(ENV{QT_QPA_PLATFORM})
endif()
if(DEFINED PLATFORM)
    string(REPLACE "|" ";" platforms "${PLATFORM}")
    set(ENV{QT_QPA_PLATFORM} "${platforms}")
endif()
if(WITHOUT_PLUGINS)
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/without_plugins")
    file(REMOVE_RECURSE "${folder}")
    file(MAKE_DIRECTORY "${folder}/plugins")
    file(COPY "${PROGRAM}" DESTINATION "${folder}")
    file(WRITE "${folder}/qt.conf" "[Paths]\nPlugins=plugins\n")
    get_filename_component(name "${PROGRAM}" NAME)
    set(PROGRAM "${folder}/${name}")
endif()
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
execute_process(
    COMMAND "${PROGRAM}" ${arguments}
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 30)
if(NOT code STREQUAL "${CODE}")
    message(FATAL_ERROR "exit code ${code}, expected ${CODE}; stdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED OUT)
    if(NOT out MATCHES "${OUT}")
        message(FATAL_ERROR "standard output does not match\n${OUT}\ngot:\n${out}")
    endif()
elseif(NOT out STREQUAL "")
    message(FATAL_ERROR "nothing belongs on standard output, got:\n${out}")
endif()
if(DEFINED ERR)
    string(REGEX MATCHALL "\n" breaks "${err}")
    list(LENGTH breaks lines)
    string(STRIP "${err}" line)
    if(NOT lines EQUAL 1 OR NOT err MATCHES "\n$" OR NOT line MATCHES "${ERR}")
        message(FATAL_ERROR "expected one line on standard error matching\n${ERR}\ngot:\n${err}")
    endif()
elseif(NOT err STREQUAL "")
    message(FATAL_ERROR "nothing belongs on standard error, got:\n${err}")
endif()

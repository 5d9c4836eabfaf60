# SPDX-License-Identifier: GPL-3.0-or-later
# Runs PROGRAM with DISPLAY_NAME as its DISPLAY, or with no DISPLAY when it
# is not given, and with nothing else to fall back on: no Wayland, no
# offscreen platform. With no DISPLAY Qt picks its platform as it would for
# a user; a DISPLAY that is given is tried on X11 itself.
#
# The environment is set here rather than through "cmake -E env", which
# reports a child killed by a signal as exit code 1.
unset(ENV{WAYLAND_DISPLAY})
if(DEFINED DISPLAY_NAME)
    set(ENV{DISPLAY} "${DISPLAY_NAME}")
    set(ENV{QT_QPA_PLATFORM} xcb)
    set(shown "DISPLAY=${DISPLAY_NAME},")
else()
    unset(ENV{DISPLAY})
    unset(ENV{QT_QPA_PLATFORM})
    set(shown "DISPLAY=unset,")
endif()
execute_process(
    COMMAND "${PROGRAM}"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 30)
if(NOT code STREQUAL "1")
    message(FATAL_ERROR "exit code ${code}, expected 1; stderr: ${err}")
endif()
string(STRIP "${err}" err)
string(REGEX MATCHALL "\n" breaks "${err}")
list(LENGTH breaks lines)
if(NOT lines EQUAL 0 OR NOT err MATCHES "^addendi: cannot open a window")
    message(FATAL_ERROR "expected one line on standard error, got:\n${err}")
endif()
string(FIND "${err}" "${shown}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the line does not name ${shown} got:\n${err}")
endif()
if(NOT out STREQUAL "")
    message(FATAL_ERROR "nothing belongs on standard output, got:\n${out}")
endif()

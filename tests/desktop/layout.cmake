# SPDX-License-Identifier: GPL-3.0-or-later
# Where the windows lay out their controls, read from the forms as the
# program builds them: the desktop tests and the benchmarks find each
# control on screen by it, and keep no copy of the layout tables.

if(NOT TARGET desktop_layout)
    qt_add_executable(desktop_layout ${CMAKE_CURRENT_LIST_DIR}/layout_json.cpp)
    # With the clock that draws a chosen target (<support/clock.h>), for
    # the times that pin it.
    target_include_directories(desktop_layout PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(desktop_layout PRIVATE windows addendi_warnings)
    addendi_reuse_headers(qt_headers desktop_layout)
endif()

# Writes layout.json into the calling folder's build folder, by `target`,
# and names the file in `variable`.
function(write_layout target variable)
    set(json ${CMAKE_CURRENT_BINARY_DIR}/layout.json)
    add_custom_command(OUTPUT ${json}
        COMMAND desktop_layout ${json}
        DEPENDS desktop_layout
        COMMENT "Writing the layout of the windows")
    add_custom_target(${target} ALL DEPENDS ${json})
    set(${variable} ${json} PARENT_SCOPE)
endfunction()

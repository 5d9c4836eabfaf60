# SPDX-License-Identifier: GPL-3.0-or-later
# Builds exercise/ as a project of its own, with Qt out of reach, and checks
# that nothing it compiles names a Qt header.
file(REMOVE_RECURSE "${BINARY_DIR}")
file(MAKE_DIRECTORY "${BINARY_DIR}/src")
file(WRITE "${BINARY_DIR}/src/CMakeLists.txt" "
cmake_minimum_required(VERSION 3.25)
project(exercise_alone LANGUAGES CXX)
add_subdirectory(\"${SOURCE_DIR}\" exercise)
get_target_property(libs exercise LINK_LIBRARIES)
foreach(lib IN LISTS libs)
    if(lib MATCHES \"Qt\")
        message(FATAL_ERROR \"exercise links \${lib}\")
    endif()
endforeach()
")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${BINARY_DIR}/src" -B "${BINARY_DIR}/build"
        "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
    RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "exercise/ does not configure on its own")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY_DIR}/build" RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "exercise/ does not build without Qt")
endif()
file(GLOB sources "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" qt_includes REGEX "#[ \t]*include[ \t]*[<\"]Q")
    if(qt_includes)
        message(FATAL_ERROR "${source} includes Qt: ${qt_includes}")
    endif()
endforeach()

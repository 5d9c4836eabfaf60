execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM "${PROGRAM}"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 30)
if(NOT code EQUAL 1)
    message(FATAL_ERROR "exit code ${code}, expected 1; stderr: ${err}")
endif()
string(STRIP "${err}" err)
string(REGEX MATCHALL "\n" breaks "${err}")
list(LENGTH breaks lines)
if(NOT lines EQUAL 0 OR NOT err MATCHES "^addendi: cannot open a window")
    message(FATAL_ERROR "expected one line on standard error, got:\n${err}")
endif()
if(NOT out STREQUAL "")
    message(FATAL_ERROR "nothing belongs on standard output, got:\n${out}")
endif()

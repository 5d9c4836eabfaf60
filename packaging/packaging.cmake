# SPDX-License-Identifier: GPL-3.0-or-later
# Installing the program as a desktop application, and its Debian package.
# Included from the top CMakeLists.txt once the program's target exists.

include(GNUInstallDirs)

# The one name the desktop knows the program by: its desktop entry, its
# AppStream component, its icon. No domain of our own, so under GitHub's.
set(ADDENDI_APP_ID io.github.addendi.Addendi)
set(packaging "${CMAKE_CURRENT_LIST_DIR}")

# No RUNPATH: installed, the program runs on the system's Qt.
set_target_properties(addendi PROPERTIES INSTALL_RPATH "")
install(TARGETS addendi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} BUNDLE DESTINATION .)

if(UNIX AND NOT APPLE)
    install(FILES "${packaging}/${ADDENDI_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES "${packaging}/${ADDENDI_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    set(ADDENDI_ICON_SIZES 16 22 24 32 48 64 128 256)
    foreach(size IN LISTS ADDENDI_ICON_SIZES)
        install(FILES "${packaging}/icons/${size}x${size}/${ADDENDI_APP_ID}.png"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES "${packaging}/icons/scalable/${ADDENDI_APP_ID}.svg"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

    # The manual page and the change log compressed as Debian ships them:
    # at the highest level and with no time stamp, so a rebuild gives the
    # same bytes.
    find_program(GZIP_EXECUTABLE gzip REQUIRED)
    set(compressed)
    foreach(file addendi.6 changelog)
        set(out "${CMAKE_CURRENT_BINARY_DIR}/packaging/${file}")
        add_custom_command(OUTPUT "${out}.gz"
            COMMAND ${CMAKE_COMMAND} -E copy "${packaging}/${file}" "${out}"
            COMMAND ${GZIP_EXECUTABLE} -9nf "${out}"
            DEPENDS "${packaging}/${file}"
            VERBATIM)
        list(APPEND compressed "${out}.gz")
    endforeach()
    add_custom_target(compressed_docs ALL DEPENDS ${compressed})
    install(FILES "${CMAKE_CURRENT_BINARY_DIR}/packaging/addendi.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    install(FILES "${packaging}/copyright" "${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# cmake --build --preset release --target package: addendi_1.0_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME addendi)
set(CPACK_PACKAGE_VENDOR "The Addendi team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "addition and subtraction exercises for children, in Italian")
set(CPACK_PACKAGE_DESCRIPTION
    "Addendi is arithmetic the other way round. The child picks an addition or a
subtraction, the program draws a result from 0 to 49, and the child writes
two numbers that give it: two addends, or a minuend and a subtrahend. A
second window says whether the answer is right and repeats the numbers.

It suits children of about six to eight. All of its texts are in Italian;
it keeps no files and uses no network.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Il gruppo di Addendi <autori@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries from dpkg-shlibdeps; then what the program opens at run
# time: Qt's platform plugins (X11 among them), Qt's Italian texts, and the
# fonts that stand in for the layout's faces.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-comic-neue, fonts-liberation2")
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/\\\\.git")
include(CPack)

if(BUILD_TESTING OR ADDENDI_PACKAGE_TESTS)
    if(NOT BUILD_TESTING)
        enable_testing()
    endif()
    add_subdirectory(tests/packaging)
endif()

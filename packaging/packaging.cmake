# SPDX-License-Identifier: GPL-3.0-or-later
# Installing the program as a desktop application. The Debian package is
# built from debian/ by dpkg-buildpackage, which runs these rules.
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
    # The manual page in English and in Italian, uncompressed: a
    # distribution compresses them its own way.
    install(FILES "${packaging}/addendi.6" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    install(FILES "${packaging}/addendi.it.6" DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man6 RENAME addendi.6)
endif()

if(BUILD_TESTING OR ADDENDI_PACKAGE_TESTS)
    if(NOT BUILD_TESTING)
        enable_testing()
    endif()
    add_subdirectory(tests/packaging)
endif()

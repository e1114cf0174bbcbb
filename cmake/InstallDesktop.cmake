# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cmake --install after the programs and data (cmake/Install.cmake sets the variables).
if(QUORVANE_INSTALL_LAYOUT STREQUAL "portable")
  if(QUORVANE_GUI)
    # A desktop entry cannot name a program relative to its own folder: written with the
    # absolute paths of the chosen prefix.
    file(READ "${QUORVANE_SOURCE_DIR}/cmake/quorvane.desktop.in" entry)
    string(REPLACE "@QUORVANE_DIR@" "${CMAKE_INSTALL_PREFIX}" entry "${entry}")
    set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/quorvane.desktop")
    message(STATUS "Installing: ${target}")
    file(WRITE "${target}" "${entry}")
    file(CHMOD "${target}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
  endif()
  return()
endif()

# System layout. The desktop database, icon cache and MIME database are refreshed by the
# triggers of the packages that own them (Debian) or by the desktop on its next start.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(packaging "${QUORVANE_SOURCE_DIR}/packaging")
if(EXISTS "${QUORVANE_BINARY_DIR}/man/quorvane-cli.1.gz")
  file(INSTALL "${QUORVANE_BINARY_DIR}/man/quorvane-cli.1.gz" DESTINATION "${prefix}/share/man/man1")
endif()
if(NOT QUORVANE_GUI)
  return()
endif()
file(INSTALL "${packaging}/${QUORVANE_APP_ID}.desktop" DESTINATION "${prefix}/share/applications")
file(INSTALL "${packaging}/${QUORVANE_APP_ID}.metainfo.xml" DESTINATION "${prefix}/share/metainfo")
file(INSTALL "${packaging}/${QUORVANE_APP_ID}.mime.xml" DESTINATION "${prefix}/share/mime/packages"
     RENAME "${QUORVANE_APP_ID}.xml")
file(INSTALL "${QUORVANE_SOURCE_DIR}/data/quorvane.svg" DESTINATION "${prefix}/share/icons/hicolor/scalable/apps"
     RENAME "${QUORVANE_APP_ID}.svg")
foreach(size IN LISTS QUORVANE_ICON_SIZES)
  file(INSTALL "${QUORVANE_BINARY_DIR}/icons/${size}/${QUORVANE_APP_ID}.png"
       DESTINATION "${prefix}/share/icons/hicolor/${size}x${size}/apps")
endforeach()

# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cmake --install: writes the desktop entry with the absolute paths of the chosen prefix,
# since a desktop entry cannot name a program relative to its own folder.
file(READ "${QUORVANE_DESKTOP_TEMPLATE}" entry)
string(REPLACE "@QUORVANE_DIR@" "${CMAKE_INSTALL_PREFIX}" entry "${entry}")
set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/quorvane.desktop")
message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${entry}")
file(CHMOD "${target}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)

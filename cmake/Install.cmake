# SPDX-License-Identifier: GPL-3.0-or-later
# Two install layouts, chosen when installing, since `cmake --install --prefix` picks the prefix
# only then. portable: today's folder, programs and data side by side (the programs find the set
# index beside them and keep the writer's data there). system: bin/, the default data read-only
# in share/quorvane-defaults/ (never share/quorvane/, which is the writer's own folder when the
# prefix is ~/.local), and the desktop integration (menu entry, icons, AppStream data, file type,
# man pages, shell completions). auto: system for /usr, /usr/local, /opt/... and ~/.local,
# portable elsewhere. The choice can also be given when installing:
#   cmake -DQUORVANE_INSTALL_LAYOUT=system -DCMAKE_INSTALL_PREFIX=... -P build/cmake_install.cmake
set(QUORVANE_INSTALL_LAYOUT auto CACHE STRING "Install layout: auto, portable or system")
set_property(CACHE QUORVANE_INSTALL_LAYOUT PROPERTY STRINGS auto portable system)
set(QUORVANE_ICON_SIZES 16 22 24 32 48 64 128 256)
set(QUORVANE_MIME_ICON application-x-quorvane-set)

# The newest release in the AppStream data is the project's version; its date is the man pages'.
file(READ ${CMAKE_SOURCE_DIR}/packaging/${QUORVANE_APP_ID}.metainfo.xml metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\" date=\"([^\"]*)\"" _ "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/${QUORVANE_APP_ID}.metainfo.xml: the first release is "
                      "\"${CMAKE_MATCH_1}\", the project's version ${PROJECT_VERSION}: add a release entry")
endif()
set(QUORVANE_RELEASE_DATE ${CMAKE_MATCH_2})

if(QUORVANE_GUI)
  # The PNG icons are drawn from the SVGs, so the two never disagree: the program's and the
  # exchange file's.
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  set(icon_files)
  foreach(size IN LISTS QUORVANE_ICON_SIZES)
    foreach(icon IN ITEMS "${QUORVANE_APP_ID}|${CMAKE_SOURCE_DIR}/data/quorvane.svg"
                          "${QUORVANE_MIME_ICON}|${CMAKE_SOURCE_DIR}/packaging/icons/${QUORVANE_MIME_ICON}.svg")
      string(REPLACE "|" ";" icon "${icon}")
      list(GET icon 0 name)
      list(GET icon 1 svg)
      set(png ${CMAKE_BINARY_DIR}/icons/${size}/${name}.png)
      add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg}
        DEPENDS ${svg}
        VERBATIM)
      list(APPEND icon_files ${png})
    endforeach()
  endforeach()
  add_custom_target(desktop_icons ALL DEPENDS ${icon_files})
endif()

# The man pages and the shell completions are written by quorvane-cli from its own command
# table, so they cannot drift from the options.
set(docs ${CMAKE_BINARY_DIR}/docs)
set(write_docs $<TARGET_FILE:quorvane-cli> write-docs --release ${PROJECT_VERSION} --date ${QUORVANE_RELEASE_DATE})
add_custom_command(
  OUTPUT ${docs}/quorvane-cli.1.gz ${docs}/quorvane.1.gz ${docs}/bash/quorvane-cli ${docs}/zsh/_quorvane-cli
  COMMAND ${CMAKE_COMMAND} -E make_directory ${docs}/bash ${docs}/zsh
  COMMAND ${write_docs} man ${docs}/quorvane-cli.1
  COMMAND ${write_docs} window-man ${docs}/quorvane.1
  COMMAND gzip -9nf ${docs}/quorvane-cli.1 ${docs}/quorvane.1
  COMMAND ${write_docs} bash ${docs}/bash/quorvane-cli
  COMMAND ${write_docs} zsh ${docs}/zsh/_quorvane-cli
  DEPENDS quorvane-cli
  VERBATIM)
add_custom_target(cli_docs ALL DEPENDS ${docs}/quorvane-cli.1.gz)

install(CODE "
  if(NOT QUORVANE_INSTALL_LAYOUT)
    set(QUORVANE_INSTALL_LAYOUT \"${QUORVANE_INSTALL_LAYOUT}\")
  endif()
  if(QUORVANE_INSTALL_LAYOUT STREQUAL \"auto\")
    if(CMAKE_INSTALL_PREFIX MATCHES \"^/usr/?$|^/usr/local/?$|^/opt/|/\\\\.local/?$\")
      set(QUORVANE_INSTALL_LAYOUT system)
    else()
      set(QUORVANE_INSTALL_LAYOUT portable)
    endif()
  endif()
  if(QUORVANE_INSTALL_LAYOUT STREQUAL \"system\")
    set(QUORVANE_BINDIR bin)
  elseif(QUORVANE_INSTALL_LAYOUT STREQUAL \"portable\")
    set(QUORVANE_BINDIR .)
  else()
    message(FATAL_ERROR \"QUORVANE_INSTALL_LAYOUT: auto, portable or system, not \${QUORVANE_INSTALL_LAYOUT}\")
  endif()
  message(STATUS \"Install layout: \${QUORVANE_INSTALL_LAYOUT}\")
  set(QUORVANE_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
  set(QUORVANE_BINARY_DIR \"${CMAKE_BINARY_DIR}\")
  set(QUORVANE_APP_ID \"${QUORVANE_APP_ID}\")
  set(QUORVANE_ICON_SIZES \"${QUORVANE_ICON_SIZES}\")
  set(QUORVANE_MIME_ICON \"${QUORVANE_MIME_ICON}\")
  set(QUORVANE_GUI \"${QUORVANE_GUI}\")
")
install(TARGETS quorvane-cli RUNTIME DESTINATION "\${QUORVANE_BINDIR}")
if(QUORVANE_GUI)
  install(TARGETS quorvane RUNTIME DESTINATION "\${QUORVANE_BINDIR}")
endif()
install(SCRIPT cmake/InstallDesktop.cmake)

# SPDX-License-Identifier: GPL-3.0-or-later
# Two install layouts, chosen when installing, since `cmake --install --prefix` picks the prefix
# only then. portable: today's folder, programs and data side by side (the programs find the set
# index beside them and keep the writer's data there). system: bin/, the default data read-only
# in share/quorvane/, and the desktop integration (menu entry, icons, AppStream data, file type,
# man page). auto: system for /usr, /usr/local, /opt/... and ~/.local, portable elsewhere.
# The choice can also be given when installing: cmake -DQUORVANE_INSTALL_LAYOUT=system
# -DCMAKE_INSTALL_PREFIX=... -P build/cmake_install.cmake
set(QUORVANE_INSTALL_LAYOUT auto CACHE STRING "Install layout: auto, portable or system")
set_property(CACHE QUORVANE_INSTALL_LAYOUT PROPERTY STRINGS auto portable system)
set(QUORVANE_APP_ID org.quorvane.Quorvane)
set(QUORVANE_ICON_SIZES 48 128 256)

# The newest release in the AppStream data is the project's version.
file(READ ${CMAKE_SOURCE_DIR}/packaging/${QUORVANE_APP_ID}.metainfo.xml metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\"" _ "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/${QUORVANE_APP_ID}.metainfo.xml: the first release is "
                      "\"${CMAKE_MATCH_1}\", the project's version ${PROJECT_VERSION}: add a release entry")
endif()

if(QUORVANE_GUI)
  # The PNG icons are drawn from the one SVG, so the two never disagree.
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  set(icon_files)
  foreach(size IN LISTS QUORVANE_ICON_SIZES)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}/${QUORVANE_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CMAKE_SOURCE_DIR}/data/quorvane.svg
      DEPENDS ${CMAKE_SOURCE_DIR}/data/quorvane.svg
      VERBATIM)
    list(APPEND icon_files ${png})
  endforeach()
  add_custom_target(desktop_icons ALL DEPENDS ${icon_files})
endif()

# The man page is the program's own help, so it cannot drift from the options.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man_page ${CMAKE_BINARY_DIR}/man/quorvane-cli.1.gz)
  add_custom_command(OUTPUT ${man_page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${HELP2MAN} --no-info --no-discard-stderr --help-option=--help-all
            --version-string=${PROJECT_VERSION} --section=1
            "--name=draw scene prompts and exchange Quorvane sets without the window"
            --output=${CMAKE_BINARY_DIR}/man/quorvane-cli.1 $<TARGET_FILE:quorvane-cli>
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/man/quorvane-cli.1
    DEPENDS quorvane-cli
    VERBATIM)
  add_custom_target(man_page ALL DEPENDS ${man_page})
elseif(QUORVANE_GUI)
  message(FATAL_ERROR "help2man is needed for the man page (scripts/install-deps installs it)")
endif()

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
    set(QUORVANE_DATADIR share/quorvane)
  elseif(QUORVANE_INSTALL_LAYOUT STREQUAL \"portable\")
    set(QUORVANE_BINDIR .)
    set(QUORVANE_DATADIR .)
  else()
    message(FATAL_ERROR \"QUORVANE_INSTALL_LAYOUT: auto, portable or system, not \${QUORVANE_INSTALL_LAYOUT}\")
  endif()
  message(STATUS \"Install layout: \${QUORVANE_INSTALL_LAYOUT}\")
  set(QUORVANE_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
  set(QUORVANE_BINARY_DIR \"${CMAKE_BINARY_DIR}\")
  set(QUORVANE_APP_ID \"${QUORVANE_APP_ID}\")
  set(QUORVANE_ICON_SIZES \"${QUORVANE_ICON_SIZES}\")
  set(QUORVANE_GUI \"${QUORVANE_GUI}\")
")
install(TARGETS quorvane-cli RUNTIME DESTINATION "\${QUORVANE_BINDIR}")
if(QUORVANE_GUI)
  install(TARGETS quorvane RUNTIME DESTINATION "\${QUORVANE_BINDIR}")
endif()
install(DIRECTORY data/ DESTINATION "\${QUORVANE_DATADIR}")
install(SCRIPT cmake/InstallDesktop.cmake)

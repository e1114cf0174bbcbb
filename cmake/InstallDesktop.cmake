# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cmake --install after the programs (cmake/Install.cmake sets the variables): the data of
# data/ and the desktop integration of the chosen layout.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(data "${QUORVANE_SOURCE_DIR}/data")
# What the writer changes in a portable folder: an install adds what is missing and keeps the rest.
set(writers_files Sets sets_info.sets quorvane.config)

if(QUORVANE_INSTALL_LAYOUT STREQUAL "portable")
  file(GLOB shipped RELATIVE "${data}" "${data}/*")
  foreach(item IN LISTS shipped)
    list(FIND writers_files "${item}" writers)
    if(writers EQUAL -1)
      file(INSTALL "${data}/${item}" DESTINATION "${prefix}")
      continue()
    endif()
    if(IS_DIRECTORY "${data}/${item}")
      file(GLOB_RECURSE files RELATIVE "${data}" "${data}/${item}/*")
    else()
      set(files "${item}")
    endif()
    foreach(f IN LISTS files)
      set(target "$ENV{DESTDIR}${prefix}/${f}")
      if(EXISTS "${target}" OR IS_SYMLINK "${target}")
        message(STATUS "Keeping the writer's: ${target}")
      else()
        get_filename_component(dir "${f}" DIRECTORY)
        file(INSTALL "${data}/${f}" DESTINATION "${prefix}/${dir}")
      endif()
    endforeach()
  endforeach()
  if(QUORVANE_GUI)
    # A desktop entry cannot name a program relative to its own folder: written with the
    # absolute paths of the chosen prefix.
    file(READ "${QUORVANE_SOURCE_DIR}/cmake/quorvane.desktop.in" entry)
    string(REPLACE "@QUORVANE_DIR@" "${prefix}" entry "${entry}")
    set(target "$ENV{DESTDIR}${prefix}/quorvane.desktop")
    message(STATUS "Installing: ${target}")
    file(WRITE "${target}" "${entry}")
    file(CHMOD "${target}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
  endif()
  return()
endif()

# System layout: the defaults in a folder of their own, read-only to the programs, which copy
# them into the writer's folders on a first start. The desktop database, icon cache and MIME
# database are refreshed by the triggers of the packages that own them (Debian) or by the
# desktop on its next start.
# The readme and the licence are documents, not defaults: the window shows its own copies.
file(INSTALL "${data}/" DESTINATION "${prefix}/share/quorvane-defaults" PATTERN license.txt EXCLUDE
     PATTERN readme.txt EXCLUDE)
file(INSTALL "${data}/readme.txt" "${data}/license.txt" DESTINATION "${prefix}/share/doc/quorvane")
set(docs "${QUORVANE_BINARY_DIR}/docs")
file(INSTALL "${docs}/quorvane-cli.1.gz" DESTINATION "${prefix}/share/man/man1")
file(INSTALL "${docs}/bash/quorvane-cli" DESTINATION "${prefix}/share/bash-completion/completions")
file(INSTALL "${docs}/zsh/_quorvane-cli" DESTINATION "${prefix}/share/zsh/vendor-completions")
if(NOT QUORVANE_GUI)
  return()
endif()
set(packaging "${QUORVANE_SOURCE_DIR}/packaging")
file(INSTALL "${docs}/quorvane.1.gz" DESTINATION "${prefix}/share/man/man1")
file(INSTALL "${packaging}/${QUORVANE_APP_ID}.desktop" DESTINATION "${prefix}/share/applications")
file(INSTALL "${packaging}/${QUORVANE_APP_ID}.metainfo.xml" DESTINATION "${prefix}/share/metainfo")
file(INSTALL "${packaging}/${QUORVANE_APP_ID}.mime.xml" DESTINATION "${prefix}/share/mime/packages"
     RENAME "${QUORVANE_APP_ID}.xml")
set(hicolor "${prefix}/share/icons/hicolor")
file(INSTALL "${data}/quorvane.svg" DESTINATION "${hicolor}/scalable/apps" RENAME "${QUORVANE_APP_ID}.svg")
file(INSTALL "${packaging}/icons/${QUORVANE_MIME_ICON}.svg" DESTINATION "${hicolor}/scalable/mimetypes")
foreach(size IN LISTS QUORVANE_ICON_SIZES)
  set(icons "${QUORVANE_BINARY_DIR}/icons/${size}")
  file(INSTALL "${icons}/${QUORVANE_APP_ID}.png" DESTINATION "${hicolor}/${size}x${size}/apps")
  file(INSTALL "${icons}/${QUORVANE_MIME_ICON}.png" DESTINATION "${hicolor}/${size}x${size}/mimetypes")
endforeach()

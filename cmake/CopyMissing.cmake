# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSRC=dir -DDST=dir -P CopyMissing.cmake: copies every file of SRC into DST unless it exists there.
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*")
foreach(f IN LISTS files)
  if(NOT EXISTS "${DST}/${f}")
    get_filename_component(dir "${DST}/${f}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY "${SRC}/${f}" DESTINATION "${dir}")
  endif()
endforeach()

# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSRC=dir -DDST=dir -P CopyMissing.cmake: copies every file of SRC into DST unless it
# exists there, so the writer's sets, set index and settings are never overwritten. The files
# the program only reads (the start page and its pictures, the help, the readme and licence)
# are copied again whenever they differ, so a changed page shows at the next run.
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*")
foreach(f IN LISTS files)
  set(read_only FALSE)
  if(NOT f MATCHES "^Sets/" AND f MATCHES "\\.(html|png|svg)$|^(readme|license)\\.txt$")
    set(read_only TRUE)
  endif()
  if(NOT EXISTS "${DST}/${f}" OR read_only)
    get_filename_component(dir "${DST}/${f}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    # Unchanged files keep their time stamps.
    file(COPY_FILE "${SRC}/${f}" "${DST}/${f}" ONLY_IF_DIFFERENT)
  endif()
endforeach()

# SPDX-License-Identifier: GPL-3.0-or-later
# Stages data/ beside the executables, copying only files that are missing there,
# so a rebuild never overwrites a writer's sets, set index or settings.
add_custom_target(stage_data ALL
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/data -DDST=${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
          -P ${CMAKE_SOURCE_DIR}/cmake/CopyMissing.cmake
  COMMENT "Staging the default installation into ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
  VERBATIM)

# Removes what an install put in place: cmake -DMANIFEST=FILE -P uninstall.cmake,
# FILE listing one installed path a line (DESTDIR included). Of the
# directories, only vgapoly's own (doc/vgapoly) goes, once empty: bin/,
# man6/ and the rest may have been there before and belong to the system.
if(NOT DEFINED MANIFEST OR NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "no install manifest (${MANIFEST}): nothing recorded as installed")
endif()
file(STRINGS "${MANIFEST}" installed)
foreach(path IN LISTS installed)
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(STATUS "Removing: ${path}")
    file(REMOVE "${path}")
  endif()
  get_filename_component(directory "${path}" DIRECTORY)
  get_filename_component(directory_name "${directory}" NAME)
  if(directory_name STREQUAL "vgapoly" AND IS_DIRECTORY "${directory}")
    file(GLOB left "${directory}/*" "${directory}/.*")
    if(NOT left)
      message(STATUS "Removing: ${directory}/")
      file(REMOVE_RECURSE "${directory}")
    endif()
  endif()
endforeach()
file(REMOVE "${MANIFEST}")

# The arrows between the layers, kept by the build. No target has the
# project's root on its include path. Each library's headers are linked into
# an include folder of its own in the build tree, and a target's files see
# only the folders of the libraries it links: a file whose library does not
# link a layer cannot include that layer's headers, and fails to compile.
# (Tests and benchmarks stand above every layer and see the whole tree.)

set(VGAPOLY_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include)

# vgapoly_headers(TARGET HEADER...): HEADER... (paths from the project's
# root) into TARGET's include folder, which TARGET exports: PUBLIC for a
# library, INTERFACE for a target that is only headers.
function(vgapoly_headers target)
  set(root ${VGAPOLY_INCLUDE_ROOT}/${target})
  foreach(header IN LISTS ARGN)
    get_filename_component(folder ${root}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# vgapoly_folder_headers(TARGET [EXCEPT NAME...]): every header of the
# current folder, but the ones named, exported by TARGET.
function(vgapoly_folder_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCEPT")
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(name IN LISTS arg_EXCEPT)
    file(RELATIVE_PATH except ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${name})
    list(REMOVE_ITEM headers ${except})
  endforeach()
  vgapoly_headers(${target} ${headers})
endfunction()

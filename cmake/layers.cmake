# The arrows between the layers, kept by the build. Every target has the
# tree's root on its include path and names a header by its path from there,
# so compiler messages and editors point at the file itself. Before anything
# compiles, every include of the layers' folders is checked against the
# table of arrows in cmake/arrows.cmake: one against them fails the build
# with its file and line. (Tests and benchmarks stand above every layer and
# may include any of it.)

include(${CMAKE_CURRENT_LIST_DIR}/arrows.cmake)
include_directories(${PROJECT_SOURCE_DIR})

vgapoly_arrows_sources(${PROJECT_SOURCE_DIR} vgapoly_layer_sources CONFIGURE_DEPENDS)
set(VGAPOLY_ARROWS_STAMP ${PROJECT_BINARY_DIR}/arrows.checked)
add_custom_command(OUTPUT ${VGAPOLY_ARROWS_STAMP}
                   COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DSTAMP=${VGAPOLY_ARROWS_STAMP}
                           -P ${CMAKE_CURRENT_LIST_DIR}/arrows.cmake
                   DEPENDS ${vgapoly_layer_sources} ${CMAKE_CURRENT_LIST_DIR}/arrows.cmake
                   COMMENT "Checking the includes against the arrows between the layers" VERBATIM)
add_custom_target(vgapoly_arrows DEPENDS ${VGAPOLY_ARROWS_STAMP})
# Every target links the project's options, and so waits for the check.
add_dependencies(vgapoly_options vgapoly_arrows)

# Installing vgapoly as any other program is installed, and its Debian
# package. `cmake --install` (or `make install` at the top) puts the three
# commands in bin/, their manual pages in section 6, the README with the
# page on using them, the copyright and the changelog in doc/vgapoly/, and
# what a desktop finds (the menu's entries, the icon, the AppStream
# metainfo) in share/, under the prefix; DESTDIR is honoured. cpack -G DEB
# turns the same install into vgapoly_VERSION_ARCH.deb.
include(GNUInstallDirs)

# Manual pages and the changelog are shipped compressed, as Debian wants
# them: gzip -n keeps the name and date out, so each build gives the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(VGAPOLY_COMPRESSED_DOCS)
foreach(source man/vgapoly.6 man/vgapoly-toolkit.6 man/vgapoly-steps.6 packaging/changelog)
  get_filename_component(name ${source} NAME)
  set(compressed ${PROJECT_BINARY_DIR}/docs/${name}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/docs
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_SOURCE_DIR}/${source} > ${compressed}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND VGAPOLY_COMPRESSED_DOCS ${compressed})
endforeach()
add_custom_target(vgapoly_docs ALL DEPENDS ${VGAPOLY_COMPRESSED_DOCS})

install(TARGETS vgapoly vgapoly-toolkit vgapoly-steps RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/docs/vgapoly.6.gz ${PROJECT_BINARY_DIR}/docs/vgapoly-toolkit.6.gz
              ${PROJECT_BINARY_DIR}/docs/vgapoly-steps.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES README.md packaging/copyright ${PROJECT_BINARY_DIR}/docs/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README's pages for the user beside it, so that those links hold where
# it is installed; the maintainers' (the tree, the tests, the benchmarks)
# stay in the source.
install(FILES docs/using.md docs/browser.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

# What a desktop finds: an entry in the menu's games for each command, which
# opens its window with the window's keys (a menu gives standard input
# nothing); the icon in the hicolor theme at its sizes (made by
# scripts/make_icons.py from the web page's icon); and the AppStream
# metainfo that software centres read. The metainfo's ID is the reverse of
# the domain the package's contact address has; its release is the
# changelog's latest, version and date.
set(VGAPOLY_APP_ID example.c_seed_e9d1606d.vgapoly)
file(STRINGS packaging/changelog changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) " _ "${changelog_trailer}")
set(day "${CMAKE_MATCH_1}")
set(year "${CMAKE_MATCH_3}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
if(month LESS 0)
  message(FATAL_ERROR "packaging/changelog: no date in its latest entry's trailer: ${changelog_trailer}")
endif()
math(EXPR month "${month} + 1")
foreach(part day month)
  string(LENGTH "${${part}}" length)
  if(length EQUAL 1)
    set(${part} "0${${part}}")
  endif()
endforeach()
set(VGAPOLY_RELEASE_DATE "${year}-${month}-${day}")
configure_file(packaging/desktop/vgapoly.metainfo.xml.in ${PROJECT_BINARY_DIR}/desktop/${VGAPOLY_APP_ID}.metainfo.xml
               @ONLY)
install(FILES packaging/desktop/vgapoly.desktop packaging/desktop/vgapoly-toolkit.desktop
              packaging/desktop/vgapoly-steps.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY packaging/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_BINARY_DIR}/desktop/${VGAPOLY_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The Debian package. make package builds what it installs before CPack
# runs; CPack's own install step would otherwise build every target first,
# the tests and benchmarks among them.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vgapoly)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "vgapoly maintainers <maintainers@users.noreply.c-seed-e9d1606d.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "VGA mode 13h filled-polygon benchmark on an emulated PC")
# The synopsis is the summary above; CPack indents these lines and marks
# the empty one as a paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A filled-polygon benchmark from a series of VGA programming tutorials,
as it ran under DOS on a PC with a VGA card. It switches to mode 13h
(320 x 200, 256 colours), fills random triangles for 10 seconds with a
general line routine and again with a fast span routine, and reports
how many it drew.

The program writes to VGA memory, the DAC ports and the BIOS as it did
under DOS; an emulated PC answers it, shown in a window (SDL2), in the
terminal (text, and sixel, kitty or Unicode pictures) or not at all.
vgapoly-toolkit shows the tutorials' screen and palette routines at work;
vgapoly-steps shows the fill itself, one edge and one row at a time.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Directories as dpkg expects them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian_games.cmake)
include(CPack)

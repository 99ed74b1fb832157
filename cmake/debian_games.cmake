# Run by CPack on the staged files before it makes the Debian package:
# Debian keeps a game's commands in /usr/games, beside its manual pages in
# section 6, where `make install` follows the GNU layout (bin/).
set(prefix ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(EXISTS ${prefix}/bin)
  file(RENAME ${prefix}/bin ${prefix}/games)
endif()

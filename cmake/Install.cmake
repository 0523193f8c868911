# `make install` and the Debian package: the game under bin/, its content, desktop entry and
# icon under share/. The installed game finds its content at ../share/siegeworks/content from its
# own folder, so the same tree works under any CMAKE_INSTALL_PREFIX.
include(GNUInstallDirs)

install(TARGETS siegeworks RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${SIEGEWORKS_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/siegeworks/content
        PATTERN ".git*" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/app/siegeworks.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SIEGEWORKS_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

# The package's copyright and its changelog (gzip'd without a time stamp, so that the same
# sources give the same file), under share/doc/siegeworks as a Debian package keeps them.
set(SIEGEWORKS_CHANGELOG ${CMAKE_BINARY_DIR}/package/changelog)
configure_file(${CMAKE_SOURCE_DIR}/app/package/changelog.in ${SIEGEWORKS_CHANGELOG} @ONLY)
add_custom_command(OUTPUT ${SIEGEWORKS_CHANGELOG}.Debian.gz
  COMMAND gzip -9nc ${SIEGEWORKS_CHANGELOG} > ${SIEGEWORKS_CHANGELOG}.Debian.gz
  DEPENDS ${SIEGEWORKS_CHANGELOG}
  COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS ${SIEGEWORKS_CHANGELOG}.Debian.gz)
install(FILES ${CMAKE_SOURCE_DIR}/app/package/copyright ${SIEGEWORKS_CHANGELOG}.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# `make install` and `make package` build only the game and what it installs, not every target.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(CPACK_PACKAGE_NAME siegeworks)
set(CPACK_PACKAGE_VENDOR "Siegeworks")
set(CPACK_PACKAGE_CONTACT "Siegeworks team <team@siegeworks.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Idle 3D demolition game with catapults")
set(CPACK_PACKAGE_DESCRIPTION "A row of catapults knocks a building down fragment by fragment;
the fragments pay gold that buys stronger, faster and more catapults, and the
game goes on earning while it is closed.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian keeps the games of section "games" under /usr/games; this one lives under /usr/bin (it
# finds its content at ../share from there, and a prefix install puts it on the user's PATH), so
# its section is "misc". The desktop entry still puts it in the games menu.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SIEGEWORKS_BUILD_NUMBER})
# The libraries the executable links come from dpkg-shlibdeps; these are loaded at run time: the
# GL driver and its loaders, and the default font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, fonts-dejavu-core")
include(CPack)

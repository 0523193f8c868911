# `make install` and the Debian package: the game under bin/, its content, desktop entry and
# icon under share/. The installed game finds its content at ../share/siegeworks/content from its
# own folder, so the same tree works under any CMAKE_INSTALL_PREFIX.
include(GNUInstallDirs)

install(TARGETS siegeworks RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${SIEGEWORKS_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/siegeworks/content)
install(FILES ${CMAKE_SOURCE_DIR}/app/siegeworks.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SIEGEWORKS_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME siegeworks)
set(CPACK_PACKAGE_VENDOR "Siegeworks")
set(CPACK_PACKAGE_CONTACT "Siegeworks team <team@siegeworks.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Idle 3D demolition game with catapults")
set(CPACK_PACKAGE_DESCRIPTION "A row of catapults knocks a building down fragment by fragment; \
the fragments pay gold that buys stronger, faster and more catapults, and the game goes on \
earning while it is closed.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SIEGEWORKS_BUILD_NUMBER})
# The libraries the executable links come from dpkg-shlibdeps; these are loaded at run time: the
# GL driver and its loaders, and the default font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, fonts-dejavu-core")
include(CPack)

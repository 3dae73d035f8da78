# Installation and the Debian package.
#
# cmake --install puts the binary in bin/, the resources in share/lassoland/resources, the
# desktop entry in share/applications and the icon (drawn by tools/make_sprites.py) in
# share/icons/hicolor/256x256/apps. The installed binary finds its resources relative to
# itself (LL_INSTALLED_RESOURCES, read by platform/scene/Resources.cpp).
# cpack (in the build folder) makes lassoland_<version>_<arch>.deb.
include(GNUInstallDirs)

set(LL_ICON ${CMAKE_BINARY_DIR}/lassoland.png)
add_custom_command(OUTPUT ${LL_ICON}
                   COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/make_sprites.py --icon ${LL_ICON} 256
                   DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_sprites.py
                   COMMENT "Drawing the desktop icon" VERBATIM)
add_custom_target(lassoland_icon ALL DEPENDS ${LL_ICON})

install(TARGETS lassoland RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lassoland/resources)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lassoland.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LL_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME lassoland)
set(CPACK_PACKAGE_VENDOR "Lassoland developers")
set(CPACK_PACKAGE_CONTACT "Lassoland developers <lassoland@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual 3D game: drive a pickup, lasso animals, sell them, buy upgrades")
set(CPACK_PACKAGE_INSTALL_DIRECTORY lassoland)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # library packages from the binary's links (dpkg-shlibdeps)
# The UI font is read from the system's DejaVu files; the window needs a GL driver.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)

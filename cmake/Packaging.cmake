# Install rules and the Debian package (cpack -G DEB in a build folder).
include(GNUInstallDirs)
set(ZORV_SHARE ${CMAKE_INSTALL_DATADIR}/zorvgun)

install(TARGETS zorvgun RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The content the game finds at run time in ../share/zorvgun/assets next to its binary.
install(DIRECTORY ${ZORV_ASSET_DIR}/ DESTINATION ${ZORV_SHARE}/assets)
install(FILES packaging/zorvgun.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(packaging/zorvgun.metainfo.xml ${CMAKE_BINARY_DIR}/packaging/zorvgun.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/zorvgun.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${ZORV_ICON_SIZES})
  install(FILES ${ZORV_ASSET_DIR}/Icons/zorvgun-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zorvgun.png)
endforeach()

# The man page, made from --help.
set(ZORV_MAN ${CMAKE_BINARY_DIR}/packaging/zorvgun.6)
add_custom_command(
  OUTPUT ${ZORV_MAN}.gz
  COMMAND $<TARGET_FILE:zorvgun> --help > ${CMAKE_BINARY_DIR}/packaging/help.txt
  COMMAND ${CMAKE_COMMAND} -DHELP=${CMAKE_BINARY_DIR}/packaging/help.txt -DOUT=${ZORV_MAN}
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  COMMAND gzip -9nf ${ZORV_MAN}
  DEPENDS zorvgun ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing the man page")
add_custom_target(manpage ALL DEPENDS ${ZORV_MAN}.gz)
install(FILES ${ZORV_MAN}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Licences: the game's, and those of the fonts it carries.
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES /usr/share/doc/fonts-league-spartan/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}/fonts
        RENAME league-spartan.copyright)
install(FILES /usr/share/doc/fonts-roboto-unhinted/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}/fonts
        RENAME roboto.copyright)
install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}/fonts
        RENAME dejavu.copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvgun)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Gun Merge developers")
set(CPACK_PACKAGE_CONTACT "Gun Merge developers <games@zorv.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle merge-and-shoot game")
set(CPACK_PACKAGE_DESCRIPTION
    "Buy guns, merge equal guns into the next of 70 levels and take the best one\ninto endless challenge levels and a 60-second shooting range.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the binary links, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0")
set(CPACK_STRIP_FILES ON)
include(CPack)

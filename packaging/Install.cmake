# Install rules and the Debian package. The programs go to bin/, the data
# folders to share/vestra/, where an installed copy looks for them.
install(TARGETS vestra vestra-cli RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/filters ${CMAKE_SOURCE_DIR}/data/Palettes ${CMAKE_SOURCE_DIR}/data/help
                  ${CMAKE_SOURCE_DIR}/data/Databases
        DESTINATION share/vestra
        PATTERN ".gitkeep" EXCLUDE
        PATTERN "CMakeLists.txt" EXCLUDE)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vestra.desktop DESTINATION share/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vestra.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vestra.metainfo.xml DESTINATION share/metainfo)

# Packaging uses what is built; it does not build every test first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vestra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "VESTRA developers <vestra@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Hellschreiber terminal for the sound card")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
# Every library the programs link comes from dpkg-shlibdeps, with the
# versions the build saw, so a library added to the build is declared too.
# No program links the desktop platform plugin; the window needs it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Hamlib is loaded when a rig is first used, out of dpkg-shlibdeps' sight:
# its package, named after the library as Debian names them, is declared here.
string(REGEX REPLACE "^lib(.*)\\.so\\.([0-9]+)$" "lib\\1\\2" hamlib_package "${VESTRA_HAMLIB_SONAME}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, ${hamlib_package} (>= ${VESTRA_HAMLIB_VERSION})")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio-utils | pipewire-pulse, pavucontrol")
# rigctld and rigctl -l for the radio's dial and keying through Hamlib.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libhamlib-utils")
include(CPack)

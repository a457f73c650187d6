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
# The run-time libraries of Debian 12, and the desktop platform plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6serialport6 (>= 6.4), libqt6dbus6 (>= 6.4), qt6-qpa-plugins, libportaudio2, libsoxr0, libsndfile1, libfftw3-single3, libstdc++6, libc6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio-utils | pipewire-pulse, pavucontrol")
include(CPack)

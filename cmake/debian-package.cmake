# The Debian package (cpack --preset deb, from the package preset): the installed layout under /usr, the
# dependencies worked out from the binary by dpkg-shlibdeps, a stripped binary.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skarpo)
set(CPACK_PACKAGE_VENDOR "Skarpo developers")
set(CPACK_PACKAGE_CONTACT "Skarpo developers <info@skarpo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "close the Internet connection at a set time or after a set duration")
# Debian wraps nothing: the long description keeps its lines under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Skarpo watches the computer's Internet connection and closes it on its own,
at a fixed time of day or once a chosen duration has run out, optionally
warning 1 to 10 minutes before. It can also connect or disconnect on demand,
start at login and live as an icon in the notification area. It works with
NetworkManager.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# It closes connections through NetworkManager; without it, it only watches the kernel's routes.
# Qt finds its Wayland platform plugin at run time, which the computed dependencies cannot see.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "network-manager, qt6-wayland")

# What Debian's policy wants of every package: the copyright and the changelog in its doc folder.
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
    COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/debian/changelog > ${PROJECT_BINARY_DIR}/debian/changelog.gz
    DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog)
add_custom_target(skarpo_debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)
configure_file(${PROJECT_SOURCE_DIR}/data/debian/copyright.in ${PROJECT_BINARY_DIR}/debian/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
        DESTINATION share/doc/skarpo)

include(CPack)

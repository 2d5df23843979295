# The Debian package: `cmake --build <build> --target package` writes
# quibbet_<version>_<arch>.deb into the build folder from what `cmake --install`
# puts under /usr. Its dependencies come from dpkg-shlibdeps on the binary, so
# they follow the libraries it really links; the recommendations add what
# Qt loads at run time and the linker cannot see.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quibbet)
set(CPACK_PACKAGE_VENDOR "Quibbet developers")
set(CPACK_PACKAGE_CONTACT "Quibbet developers <developers@quibbet.app>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "image annotation editor")
set(CPACK_PACKAGE_DESCRIPTION
  "Quibbet opens a screenshot or any other picture and lets you point things out\n"
  "on it: arrows, lines, shapes, text, highlights, blur over what should stay\n"
  "private, and stickers with a short message. Add a note beside the canvas,\n"
  "then copy the result or save it as a PNG.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Only the installed copy is stripped; the build keeps its symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_SET_DESTDIR OFF)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${QUIBBET_PRIVACY_POLICY_HOST}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The clipboard reader on Wayland takes the display from Qt's platform
# interface, whose binary interface Qt keeps only within one release: the
# package says which one, as Debian's packages built on it do.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-base-abi (= ${Qt6Core_VERSION})")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-image-formats-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Folders in the package are 0755 whatever the umask of the one who builds it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# `package_source` comes with CPack; it packs the sources, never a build or
# the repository's history.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/[.]git/" "/build/" "/[.]cache/")

include(CPack)

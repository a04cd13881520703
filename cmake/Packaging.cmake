# The Debian package, made in the build folder with
#
#   cpack -G DEB
#
# as hoardwick_<version>_<architecture>.deb from the install rules: the
# editor and its data in /usr/lib/hoardwick, the launcher and hoardwick-pack
# in /usr/bin, the desktop entry, the pack file type, the icon, the manual
# pages and the copyright. Its dependencies are the shared libraries the
# programs link (found by dpkg-shlibdeps, from dpkg-dev) and the font
# packages of the faces the language files name.
#
# The desktop's caches (mime database, desktop entries' types, icons) are
# brought up to date by the dpkg triggers that shared-mime-info,
# desktop-file-utils and the icon theme set on their folders, so the
# package needs no scripts of its own.

set(CPACK_PACKAGE_NAME hoardwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Hoardwick developers")
set(HOARDWICK_PACKAGE_MAINTAINER "Hoardwick developers <hoardwick@invalid.invalid>" CACHE STRING
  "Maintainer field of the Debian package (name <address>)")
set(CPACK_PACKAGE_CONTACT ${HOARDWICK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for treasure pack files")
# Lines of at most 80 characters, as Debian wants them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Hoardwick edits treasure pack files (tzl*.pac): their texts and code and up"
  "to 256 treasures, each with a short name, an enabled flag and a 32x32"
  "picture and mask. Pictures and masks come from bitmap files or from a paint"
  "program of the user's choice."
  "The companion command-line tool hoardwick-pack creates, inspects, extracts,"
  "rebuilds and re-saves packs.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the language files name: hklabels.en DejaVu Sans Condensed
# (fonts-dejavu-extra), hklabels.ja IPAPGothic (fonts-ipafont-gothic). Qt's
# own texts in the language in use come with its translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-extra, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)

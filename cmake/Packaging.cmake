# The Debian package, made in the build folder with
#
#   cpack -G DEB
#
# as hoardwick_<version>_<architecture>.deb from the install rules: the
# editor and its data in /usr/lib/hoardwick, the launcher and hoardwick-pack
# in /usr/bin, the desktop entry and its metainfo, the pack file type, the
# icons, the manual pages, the changelog and the copyright. Its dependencies
# are the shared libraries the programs link (found by dpkg-shlibdeps, from
# dpkg-dev) and the font packages of the faces the language files name. The
# package test has lintian check it (no error, no warning).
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

# The package's changelog, of this version on its release day. The package
# is native (the project makes it itself, its version has no Debian
# revision), so the file is changelog.gz, compressed as Debian keeps it.
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" release_day "${HOARDWICK_RELEASE_DATE}")
if(NOT release_day)
  message(FATAL_ERROR "HOARDWICK_RELEASE_DATE is not YYYY-MM-DD: ${HOARDWICK_RELEASE_DATE}")
endif()
math(EXPR year "${CMAKE_MATCH_1}")
math(EXPR month "${CMAKE_MATCH_2}")
math(EXPR day "${CMAKE_MATCH_3}")
# The day of the week (0: Sunday), by Sakamoto's method.
set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR month_index "${month} - 1")
list(GET month_offsets ${month_index} offset)
set(y ${year})
if(month LESS 3)
  math(EXPR y "${y} - 1")
endif()
math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET weekday_names ${weekday} weekday_name)
list(GET month_names ${month_index} month_name)
if(day LESS 10)
  set(day "0${day}")
endif()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/changelog CONTENT [[
hoardwick (@PROJECT_VERSION@) unstable; urgency=medium

  * Hoardwick @PROJECT_VERSION@.

 -- @HOARDWICK_PACKAGE_MAINTAINER@  @weekday_name@, @day@ @month_name@ @year@ 00:00:00 +0000
]] @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/changelog > ${PROJECT_BINARY_DIR}/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/changelog
  COMMENT "Compressing the package's changelog")
add_custom_target(hoardwick_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/hoardwick)

include(CPack)

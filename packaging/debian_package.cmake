# `cpack -G DEB` in the build folder: a Debian package of the installed tree.
set(CPACK_PACKAGE_NAME luxora)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "design light pulses and flash sequences for the LUXORA GPS flash device")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "LUXORA designs light pulses and edits the flash sequence of the LUXORA\n"
    "GPS-synchronised colour flash device, uploads both over its serial port\n"
    "and shows the device's GPS state.\n"
    "luxora-devsim simulates the device on a pseudo-terminal.")
# A packager names themselves with -DCPACK_PACKAGE_CONTACT="Name <address>"; the default is a
# well-formed address in a reserved domain that receives no mail.
if(NOT CPACK_PACKAGE_CONTACT)
    set(CPACK_PACKAGE_CONTACT "LUXORA developers <luxora@vantel.invalid>")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# The Qt libraries the programs link come from dpkg-shlibdeps. The SVG icon engine, a plugin
# loaded at run time, ships in libqt6svg6, which the program links and so depends on already:
# naming it here too listed it twice.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/require_shlibdeps.cmake)
# The program's own catalogues are built in; Qt's (its buttons and dialogs) are a package.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
include(CPack)

# The native package's changelog: this version, by the package's maintainer, dated by
# SOURCE_DATE_EPOCH when it is set (a reproducible build), else by the configure run.
string(TIMESTAMP LUXORA_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
luxora_install_compressed(${CMAKE_CURRENT_BINARY_DIR}/changelog ${CMAKE_INSTALL_DOCDIR})

# SPDX-License-Identifier: GPL-3.0-or-later
# make package: a Debian package of the system layout under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR "The Quorvane developers")
set(CPACK_PACKAGE_CONTACT "The Quorvane developers <quorvane@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scene prompt generator for fiction writers")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvane draws random scene prompts for fiction writers from sets of word lists that the writer edits: a main lead, the people taking part, where it happens. Sets are created with a wizard, edited with clean-up tools and shared as .qimpf files. quorvane-cli draws scenes and exchanges sets from the command line.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The prefix the install sees stays /usr, so the layout rule picks the system layout.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The X11 and Wayland platform plugins are only recommended by the Qt libraries; without them
# the window cannot open. The SVG icon engine is a plugin the program never links: without it
# the buttons' own icons stay empty. The collation library is opened at run time, so
# the binaries do not name it for shlibdeps.
find_package(ICU REQUIRED COMPONENTS i18n)
string(REGEX MATCH "^[0-9]+" QUORVANE_ICU_MAJOR "${ICU_VERSION}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, libicu${QUORVANE_ICU_MAJOR}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme, desktop-file-utils, shared-mime-info")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)

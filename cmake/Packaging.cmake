# The Debian package of the browser (cpack -G DEB, or the package target). Its library
# dependencies are computed by dpkg-shlibdeps; what that cannot see is listed here: the display
# plugins (only recommended by the GUI library, yet without them nothing shows), the tools the
# browser and its update launcher start (xdg-open hands a downloaded package to the desktop's
# installer), and the Japanese fonts its pages name.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jurnith-browser)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kestrion")
set(CPACK_PACKAGE_CONTACT "Kestrion <support@kestrion.co.jp>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Reader and search for the library of Japanese laws")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Jurnith Browser finds laws by title, kana index, number, classification and
words in the text, shows a law beside its table of provisions, and keeps the
reader's markers, notes, bookmarks, history and folders. A sample law library
of fictitious laws is included; real law data is installed through the
law-data update.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, zip, curl, xdg-utils, fonts-ipaexfont-mincho | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
include(CPack)

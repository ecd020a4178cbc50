# The installed application: bin/JurnithBrowser, share/JurnithBrowser (the sample law library and
# the pages installed with the browser), the desktop entry and the icon theme files. The build tree
# has the same layout, so the browser finds its data relative to its own executable either way.
include(GNUInstallDirs)

install(TARGETS JurnithBrowser RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${JB_SHARE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/JurnithBrowser
    PATTERN ".*.stamp" EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/share/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
    PATTERN ".*.stamp" EXCLUDE)
# The software-centre description of the application and the copyright file in the machine-readable
# format, where the desktop and the package tools look for them.
install(FILES ${CMAKE_SOURCE_DIR}/resources/metainfo/${JB_DESKTOP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/resources/doc/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/jurnith-browser)

# The desktop entry names the executable by its installed path, written at install time so that the
# prefix chosen then (cmake --install --prefix, or the package's /usr) is the one it names.
install(CODE "
    set(JB_DESKTOP_ID \"${JB_DESKTOP_ID}\")
    set(JB_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/resources/desktop/JurnithBrowser.desktop.in\")
    set(JB_DESKTOP_STAGING \"${CMAKE_BINARY_DIR}/install\")
    set(JB_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(JB_INSTALL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake)

# What the installation, the package and the update archive hold, checked by running them.
foreach(mode tree package update)
    add_test(NAME Install.${mode} COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-install ${mode} ${CMAKE_BINARY_DIR})
    set_tests_properties(Install.${mode} PROPERTIES LABELS install TIMEOUT 600)
endforeach()

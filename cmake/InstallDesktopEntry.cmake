# Runs at install time: writes the desktop entry with the executable's installed path in Exec and
# installs it into share/applications. Exec takes the path as one quoted argument: inside the
# quotes a double quote, backquote, dollar sign or backslash is escaped with a backslash, a percent
# sign is doubled (field codes), and then every backslash is doubled again (the file's own escape).
set(exec "${CMAKE_INSTALL_PREFIX}/${JB_INSTALL_BINDIR}/JurnithBrowser")
set(quoted "${exec}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
set(JB_DESKTOP_EXEC "\"${quoted}\"")
string(REPLACE "\\" "\\\\" JB_DESKTOP_TRYEXEC "${exec}")
configure_file("${JB_DESKTOP_TEMPLATE}" "${JB_DESKTOP_STAGING}/${JB_DESKTOP_ID}.desktop" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${JB_INSTALL_DATADIR}/applications"
     TYPE FILE FILES "${JB_DESKTOP_STAGING}/${JB_DESKTOP_ID}.desktop")

# The archive of an application update: the update launcher and the browser's package in one
# folder, at the path the update list names ("JurnithUpdate/JurnithUpInstaller"). With
# -DJB_UPDATE_SIGNING_KEY=<Ed25519 private key, PEM> the archive's signature is written beside
# it (base64, for the update list). Not part of the default build: cmake --build . --target update-archive
set(JB_UPDATE_SIGNING_KEY "" CACHE FILEPATH "Ed25519 private key (PEM) that signs the update archive")
set(JB_UPDATE_ARCHIVE ${CMAKE_BINARY_DIR}/JurnithBrowser-${PROJECT_VERSION}-update.zip)
add_custom_target(update-archive
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-update-archive ${CMAKE_BINARY_DIR} ${JB_UPDATE_ARCHIVE}
            ${JB_UPDATE_SIGNING_KEY}
    COMMENT "Making the update archive ${JB_UPDATE_ARCHIVE}"
    USES_TERMINAL VERBATIM)
add_dependencies(update-archive JurnithBrowser JurnithUpInstaller sample-library app-icon)

# Writes the editor's desktop entry at install time, when the prefix is known (cmake --install
# --prefix): the entry names the installed program and icon by their full paths, so that a
# desktop starts the editor whether or not the prefix's bin folder is on its PATH. DESTDIR,
# when set, is put before the file written, not into the paths it names.
set(QV_DESKTOP_PROGRAM "${CMAKE_INSTALL_PREFIX}/bin/quorvane")
set(QV_DESKTOP_ICON "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/32x32/apps/quorvane.png")
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/quorvane.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${QV_DESKTOP_TEMPLATE}" "${entry}" @ONLY)

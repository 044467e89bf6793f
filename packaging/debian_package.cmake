# The Debian package songrove_VERSION_ARCH.deb, made by CPack from the install rules of the
# tree (scripts/package.sh runs it). Its Depends are worked out by dpkg-shlibdeps from the
# libraries the two programs link; the desktop's MIME, launcher and icon caches are brought
# up to date by the triggers of shared-mime-info, desktop-file-utils and the icon theme,
# so the package carries no maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME songrove)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Songrove developers")
set(CPACK_PACKAGE_CONTACT "The Songrove developers <songrove@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cataloguer for karaoke song files")
# The lines of the long description, as dpkg shows them (at most 80 characters).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Songrove walks a folder tree for karaoke song files (*.kar, Standard MIDI"
  "files with lyrics), reads the song name, singer, author and comments out of"
  "every file, and shows them in one editable table. The table can be sorted,"
  "searched and marked, saved as a list file, printed, exported as text, as a"
  "spreadsheet or as a word-processor document, and used to rename, copy and"
  "play the song files."
  ""
  "The package holds the desktop program songrove and the command-line program"
  "songrove-cli, which runs the same work without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://songrove.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plugins, not linked, so dpkg-shlibdeps cannot see them: the SVG icon engine
# that draws every icon of the window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6 (>= 6.4)")
# Files are handed to the desktop's own opener (xdg-open) for showing and playing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

#!/usr/bin/env bash
# Installs everything Songrove needs to build, run and test on Debian 12:
# the compiler and build tools, Qt 6, the office libraries, the test and fuzz tools,
# an X server for the UI tests, LibreOffice, CUPS with a PDF printer, midicsv, and the
# desktop tools that check the installed launcher and list-file type.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config git ca-certificates
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev libxcb1-dev
  libxlsxwriter-dev libzip-dev liburing-dev libtag1-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  xvfb xauth openbox xdotool imagemagick x11-utils
  libreoffice-calc-nogui libreoffice-writer-nogui
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  midicsv
  desktop-file-utils xdg-utils shared-mime-info libfile-mimeinfo-perl
  dpkg-dev file appstream lintian
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"

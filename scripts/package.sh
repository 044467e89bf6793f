#!/usr/bin/env bash
# Builds the Debian package songrove_VERSION_ARCH.deb into the top folder of the checkout,
# from the build in BUILD_DIR (default: build), and prints its name. Install it with
#   sudo apt install ./songrove_VERSION_ARCH.deb
# Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
umask 022

scripts/install-deps.sh
BUILD_DIR=$build_dir scripts/build.sh >/dev/null

out=$build_dir/package
rm -rf "$out"
cpack --config "$build_dir/CPackConfig.cmake" -B "$out" >"$build_dir/cpack.log" 2>&1 \
  || { cat "$build_dir/cpack.log"; exit 1; }
debs=("$out"/songrove_*.deb)
[ -f "${debs[0]}" ] || { cat "$build_dir/cpack.log"; echo "cpack made no package" >&2; exit 1; }
rm -f songrove_*.deb
cp "${debs[0]}" .
basename "${debs[0]}"

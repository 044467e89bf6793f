#!/usr/bin/env bash
# Builds Songrove and runs every test: the whole suite offscreen, the Debian package
# (built, checked, installed and removed again), the UI tests once more on a real X server
# (Xvfb with openbox), the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and every fuzz target for a bounded time.
# Installs what it needs first. Set QUICK=1 to run only the first pass.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

scripts/install-deps.sh
scripts/start-services.sh

echo "== layout of the sources"
scripts/check-format.sh

echo "== build and test"
BUILD_DIR=build scripts/build.sh -DSONGROVE_WERROR=ON
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600 -LE x11

[ "${QUICK:-0}" = 1 ] && exit 0

echo "== the Debian package: built, checked, installed, run and removed"
BUILD_DIR=build scripts/check-package.sh

echo "== UI tests on a real X server"
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; kill ${wm:-} 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do [ -e /tmp/.X11-unix/X${display#:} ] && break; sleep 0.1; done
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
DISPLAY=$display ctest --test-dir build --output-on-failure -L x11 --timeout 600

echo "== sanitizers"
BUILD_DIR=build-asan BUILD_TYPE=Debug scripts/build.sh -DSONGROVE_SANITIZE=ON -DSONGROVE_BENCH=OFF \
  -DSONGROVE_WERROR=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900 -LE "nosan|x11"

echo "== fuzz targets"
CC=clang CXX=clang++ BUILD_DIR=build-fuzz BUILD_TYPE=RelWithDebInfo scripts/build.sh \
  -DSONGROVE_FUZZ=ON -DSONGROVE_UI=OFF -DSONGROVE_BENCH=OFF -DSONGROVE_WERROR=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
fuzz_seconds=${FUZZ_SECONDS:-30}
for target in build-fuzz/fuzz/*/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$(mktemp -d)
  seeds="$root/fuzz/$(basename "$(dirname "$target")")/seeds"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  echo "-- $name for ${fuzz_seconds}s"
  ASAN_OPTIONS=detect_leaks=1 "$target" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 \
    -print_final_stats=0 -artifact_prefix="$corpus.artifact-" "$corpus" 2>"$corpus.log" || { tail -50 "$corpus.log"; exit 1; }
  rm -rf "$corpus" "$corpus.log" "$corpus".artifact-*
done
echo "== all tests passed"

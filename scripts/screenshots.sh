#!/usr/bin/env bash
# Takes the screenshots of the README's short tour under Xvfb with openbox: the main window
# holding the demo collection, the text window, the general settings, and the lyrics pane
# after a find in lyrics. Builds first.
#   scripts/screenshots.sh [DISPLAY]   (default: the first free one from :99; the shots go to
#                                      docs/screenshots/)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
display=${1:-}
if [ -z "$display" ]; then
  n=99
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  display=:$n
fi
out=$root/docs/screenshots
scripts/build.sh >/dev/null

work=/tmp/songrove-tour-$$
mkdir -p "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

# The demo collection, scanned into a list from a folder of its own; the program starts
# with that list in its table, with fresh settings.
mkdir -p "$work/config" "$work/Karaoke"
cp -r samples/. "$work/Karaoke/"
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
build/src/cli/songrove-cli scan "$work/Karaoke" --out "$work/songs.sgl" >/dev/null
build/src/app/songrove "$work/songs.sgl" >/dev/null 2>&1 &
pids+=($!)

# The window of that caption, once it is shown (empty after 15 s).
window() {
  for _ in $(seq 1 150); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
}
# Screenshot of a window, frame included, scaled down and kept small.
shot() {
  local id=$1 name=$2
  sleep 0.8
  mkdir -p "$out"
  import -frame -window "$id" "$work/$name.png"
  convert "$work/$name.png" -resize '800x800>' -strip -colors 256 "PNG8:$out/$name.png"
  echo "docs/screenshots/$name.png"
}

main=$(window Songrove)
[ -n "$main" ] || { echo "the main window did not appear"; exit 1; }
xdotool windowactivate --sync "$main"
shot "$main" main-window

# Table > Export to text: the text window.
xdotool key --clearmodifiers ctrl+alt+t
text=$(window "Information as text")
if [ -n "$text" ]; then
  shot "$text" text-window
  xdotool windowactivate --sync "$text" key --clearmodifiers Escape || true
  xdotool windowclose "$text" 2>/dev/null || true
  sleep 0.5
else
  echo "no text window: skipped"
fi

# Options > General options: the general settings.
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers shift+ctrl+F11
settings=$(window "General settings")
if [ -n "$settings" ]; then
  xdotool key --clearmodifiers ctrl+Tab # the page "Export to Excel"
  shot "$settings" general-settings
else
  echo "no general settings window yet: skipped"
fi

# Table > Lyrics and Search > Find in lyrics: the pane beside the table, the song found.
if [ -n "$settings" ]; then
  xdotool windowactivate --sync "$settings" key --clearmodifiers Escape || true
  sleep 0.5
fi
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers ctrl+l ctrl+shift+f
find=$(window "Find in lyrics")
if [ -n "$find" ]; then
  xdotool type --delay 20 "each one carried a wish"
  xdotool key --clearmodifiers Return
  shot "$main" lyrics
else
  echo "no find in lyrics window: skipped"
fi

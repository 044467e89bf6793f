#!/usr/bin/env bash
# Stages the installation (cmake --install BUILD --prefix STAGE) and checks it as a desktop
# would see it: the programs, the launcher (desktop-file-validate), the icons, the AppStream
# metadata (appstreamcli), the manual pages, and the type of list files
# (update-mime-database, then xdg-mime on a list file named .sgl and on the same list under
# another name, which only the magic match can tell).
#   check_install.sh BUILD_DIR
# Exits 77 (skipped) when a desktop tool is missing, unless CI is set.
set -euo pipefail
build=$1
for tool in desktop-file-validate update-mime-database xdg-mime mimetype appstreamcli; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "missing $tool (scripts/install-deps.sh installs it)"
    [ -n "${CI:-}" ] && exit 1
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$stage" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

for file in bin/songrove bin/songrove-cli; do
  [ -x "$stage/$file" ] || fail "$file is not installed"
done
"$stage/bin/songrove-cli" --version | grep -qx 'songrove-cli [0-9.]*' || fail "songrove-cli --version"
"$stage/bin/songrove" --version | grep -qx 'songrove [0-9.]*' || fail "songrove --version"

desktop=$stage/share/applications/songrove.desktop
[ -f "$desktop" ] || fail "no launcher"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'MimeType=application/x-songrove-list;' "$desktop" || fail "launcher does not take list files"

[ -f "$stage/share/icons/hicolor/scalable/apps/songrove.svg" ] || fail "no scalable icon"
for size in 16 32 48 64 128 256; do
  png=$stage/share/icons/hicolor/${size}x${size}/apps/songrove.png
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # A PNG of that size: width and height in the IHDR chunk, bytes 16 to 23.
  dims=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')
  want=$(printf '%d %d %d %d %d %d %d %d' 0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255)))
  [ "$(echo $dims)" = "$want" ] || fail "${size}x${size} icon is $dims"
done

metainfo=$stage/share/metainfo/org.example.songrove.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream metadata"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 \
  || { cat "$work/appstream.log"; fail "appstreamcli validate"; }
# The metadata names the launcher that is installed and the type of list files.
grep -q '<launchable type="desktop-id">songrove.desktop</launchable>' "$metainfo" \
  || fail "the metadata names another launcher"
grep -q '<mediatype>application/x-songrove-list</mediatype>' "$metainfo" \
  || fail "the metadata does not name the type of list files"
version=$("$stage/bin/songrove-cli" --version | cut -d' ' -f2)
grep -q "<release version=\"$version\"" "$metainfo" || fail "no release entry for $version"
for page in songrove songrove-cli; do
  gzip -t "$stage/share/man/man1/$page.1.gz" 2>/dev/null || fail "no manual page for $page"
done

[ -f "$stage/share/mime/packages/songrove.xml" ] || fail "no MIME type"
update-mime-database "$stage/share/mime" || fail "update-mime-database"

# A list as the program writes it (from the demo collection), under its own name and renamed.
mkdir -p "$work/home" "$work/lists"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config \
  "$stage/bin/songrove-cli" scan "$(dirname "$0")/../../samples" --out "$work/lists/songs.sgl" >/dev/null
cp "$work/lists/songs.sgl" "$work/lists/songs-renamed"
cp "$work/lists/songs.sgl" "$work/lists/songs.txt"
# A list in UTF-8 with a byte-order mark.
printf '\xef\xbb\xbfSongrove file..\r\n' >"$work/lists/bom-list"

query() {
  env -i PATH="$PATH" HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_DATA_DIRS="$stage/share" xdg-mime query filetype "$1"
}
for list in songs.sgl songs-renamed songs.txt bom-list; do
  type=$(query "$work/lists/$list")
  [ "$type" = "application/x-songrove-list" ] || fail "$list is \"$type\""
done
printf 'Just a text\r\n' >"$work/lists/other.txt"
[ "$(query "$work/lists/other.txt")" = "text/plain" ] || fail "a plain text is taken for a list"
echo "installation checked in $stage"

#!/usr/bin/env bash
# Builds the Debian package and checks it as a user's system would meet it: the AppStream
# metadata (appstreamcli), the launcher (desktop-file-validate), the package itself
# (lintian: no error), then installs it with apt, runs the installed songrove-cli, checks
# that the desktop's caches took the launcher and the type of list files, and removes it
# again. Run as root or as a user who may use sudo.
#   check-package.sh   (BUILD_DIR as for package.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
fail() { echo "FAIL: $*" >&2; exit 1; }

deb=$(scripts/package.sh | tail -1)
[ -f "$deb" ] || fail "no package"
version=$(dpkg-deb -f "$deb" Version)
echo "$deb: $(dpkg-deb -f "$deb" Depends)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
metainfo=("$work"/root/usr/share/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "no AppStream metadata"
appstreamcli validate --no-net "${metainfo[0]}" || fail "appstreamcli validate"
desktop-file-validate "$work/root/usr/share/applications/songrove.desktop" || fail "desktop-file-validate"
# Lintian warns when it runs as root; its findings are what count.
lintian_status=0
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$work/lintian.log" || true
[ "$lintian_status" = 0 ] || fail "lintian reports errors"

# Test runs on one machine take turns: one installs, checks and removes at a time.
lock=/tmp/songrove-package-check.lock
exec 9>"$lock"
flock -w 900 9 || fail "another package check holds $lock"
apt_get() {
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q "$@"
}
removed=0
remove() {
  [ "$removed" = 1 ] && return
  removed=1
  apt_get purge songrove >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; return 1; }
}
trap 'remove || true; rm -rf "$work"' EXIT

apt_get install "./$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get install"; }
[ "$(/usr/bin/songrove-cli --version)" = "songrove-cli $version" ] || fail "installed songrove-cli --version"
[ "$(/usr/bin/songrove --version)" = "songrove $version" ] || fail "installed songrove --version"
# The triggers of shared-mime-info and desktop-file-utils ran.
[ -f /usr/share/mime/application/x-songrove-list.xml ] || fail "the MIME database lacks the list type"
grep -q '^application/x-songrove-list=.*songrove.desktop' /usr/share/applications/mimeinfo.cache \
  || fail "the launcher is not in the desktop's MIME cache"
echo "installed: $(/usr/bin/songrove-cli --version)"

remove || fail "apt-get purge"
[ ! -e /usr/bin/songrove-cli ] && [ ! -e /usr/bin/songrove ] || fail "the programs outlive the removal"
[ ! -e /usr/share/mime/application/x-songrove-list.xml ] || fail "the list type outlives the removal"
! grep -q 'songrove.desktop' /usr/share/applications/mimeinfo.cache 2>/dev/null \
  || fail "the launcher outlives the removal in the MIME cache"
echo "package checked: $deb installs, runs and goes"

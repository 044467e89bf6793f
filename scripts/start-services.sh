#!/usr/bin/env bash
# Starts what the tests need besides the program: CUPS with the cups-pdf printer "PDF"
# as the default printer. Safe to call more than once.
set -uo pipefail
SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
  $SUDO mkdir -p /run/cups
  $SUDO cupsd >/dev/null 2>&1 || true
  for _ in $(seq 1 50); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.1; done
fi
if ! lpstat -p PDF >/dev/null 2>&1; then
  ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  [ -f "$ppd" ] || ppd=$(ls /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -1)
  $SUDO lpadmin -p PDF -E -v cups-pdf:/ -P "$ppd" >/dev/null 2>&1 || true
fi
$SUDO lpadmin -d PDF >/dev/null 2>&1 || true
$SUDO cupsenable PDF >/dev/null 2>&1 || true
$SUDO cupsaccept PDF >/dev/null 2>&1 || true
exit 0

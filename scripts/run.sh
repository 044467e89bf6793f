#!/usr/bin/env bash
# Builds Songrove and starts it. The demo collection in samples/ is ready to scan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
echo "Songrove is starting. To try it, choose \"Scan folder\" and pick: $(pwd)/samples"
exec build/src/app/songrove

#!/usr/bin/env bash
# Checks that every C++ source of the checkout is laid out as .clang-format says; with
# --fix, lays them out so. Exits 1 and names the files that drift.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
drift=$(clang-format --dry-run "${files[@]}" 2>&1 | grep -oE '^[^:]+:[0-9]+:[0-9]+: (warning|error)' | cut -d: -f1 | sort -u || true)
if [ -n "$drift" ]; then
  echo "These files drift from .clang-format (scripts/check-format.sh --fix lays them out):"
  printf '  %s\n' $drift
  exit 1
fi

#!/usr/bin/env bash
# Runs qmllint over the QML module (the tessely_core_qmllint target) in an existing build and fails
# on any warning. The build folder is build/ at the repository's root unless given:
#   scripts/check-qmllint.sh [build-folder]
# Warnings silenced on purpose carry a `// qmllint disable <category>` beside the line, with the
# reason in a comment above it.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "check-qmllint: no configured build in $build (run scripts/build.sh first)" >&2
  exit 1
fi
output="$(cmake --build "$build" --target tessely_core_qmllint 2>&1)"
status=$?
warnings="$(grep -c '^Warning:' <<<"$output")"
if [ "$status" -ne 0 ] || [ "$warnings" -ne 0 ]; then
  printf '%s\n' "$output"
  echo "check-qmllint: $warnings warning(s), lint target exit status $status" >&2
  exit 1
fi
echo "qmllint: clean"

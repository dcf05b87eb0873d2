#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format (with the repository's .clang-format)
# makes of it. Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "clang-format is missing: install the Debian package clang-format" >&2
  exit 1
fi
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "Formatting: clean"

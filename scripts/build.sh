#!/usr/bin/env bash
# Configures and builds Tessely in ./build (RelWithDebInfo, Ninja).
set -euo pipefail
cd "$(dirname "$0")/.."
# A build folder made by an older set-up with another generator cannot be reused: start it afresh.
if [ -f build/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' build/CMakeCache.txt; then
  echo "build/ was made with another generator; recreating it"
  rm -rf build
fi
cmake --preset default >/dev/null
cmake --build build -j"$(nproc)"

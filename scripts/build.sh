#!/usr/bin/env bash
# Configures and builds Tessely in ./build (RelWithDebInfo, Ninja).
set -euo pipefail
cd "$(dirname "$0")/.."
# A build folder made by an older set-up with another generator cannot be reused: start it afresh.
if [ -f build/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' build/CMakeCache.txt; then
  echo "build/ was made with another generator; recreating it"
  rm -rf build
fi
# ccache (when installed) lets a second work tree or a fresh clone reuse what was compiled before.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
  export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-ccache}"
fi
cmake --preset default >/dev/null
cmake --build build -j"$(nproc)"

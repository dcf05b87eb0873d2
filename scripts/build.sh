#!/usr/bin/env bash
# Configures and builds Tessely in ./build (RelWithDebInfo, Ninja).
#   scripts/build.sh               configure and build everything (the app, tests, benchmarks)
#   scripts/build.sh --configure   configure only
#   scripts/build.sh TARGET...     configure and build only the targets named (e.g. tessely)
# TESSELY_WERROR=ON turns compiler warnings into errors (CI builds so).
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
cmake --preset default -DCMAKE_COMPILE_WARNING_AS_ERROR="${TESSELY_WERROR:-OFF}" >/dev/null
if [ "${1:-}" = "--configure" ]; then
  exit 0
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j"$(nproc)" "${targets[@]}"

#!/usr/bin/env bash
# Configures and builds Tessely in ./build (RelWithDebInfo).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build build -j"$(nproc)"

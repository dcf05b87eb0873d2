#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest (headless).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh"
cd "$root"
# The default test preset: output of a failing test shown, 300 s per test, and no tests at all is an error.
QT_QPA_PLATFORM=offscreen ctest --preset default -j2

#!/usr/bin/env bash
# Installs what is missing, builds the app alone (not the tests: scripts/test.sh builds those), and
# starts Tessely. The vault lives in ./databases below the directory the app is started from; this
# script starts it from the repository's ./run folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
echo "Building Tessely — a few minutes the first time, seconds after that."
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh" tessely
mkdir -p "$root/run"
cd "$root/run"
exec "$root/build/src/tessely"

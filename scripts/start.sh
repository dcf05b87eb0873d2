#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tessely. The vault lives in ./databases below the
# directory the app is started from; this script starts it from the repository's ./run folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh"
mkdir -p "$root/run"
cd "$root/run"
exec "$root/build/src/tessely"

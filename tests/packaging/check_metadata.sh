#!/usr/bin/env bash
# Validates the desktop entry and the AppStream metadata, and checks that an install puts every file in
# its standard place.
set -euo pipefail
src="$1"; build="$2"
fail() { echo "FAIL: $*"; exit 1; }

desktop-file-validate "$src/packaging/io.github.tessely.Tessely.desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$src/packaging/io.github.tessely.Tessely.metainfo.xml" >/tmp/tessely-appstream.$$ 2>&1 \
  || { cat /tmp/tessely-appstream.$$; fail "metainfo"; }
rm -f /tmp/tessely-appstream.$$

grep -q '^Name=Tessely$' "$src/packaging/io.github.tessely.Tessely.desktop" || fail "desktop Name"
grep -q '^Categories=.*Utility;.*Security;' "$src/packaging/io.github.tessely.Tessely.desktop" || fail "desktop Categories"

dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
cmake --install "$build" --prefix "$dest/usr" >/dev/null
for f in \
  usr/bin/tessely \
  usr/share/applications/io.github.tessely.Tessely.desktop \
  usr/share/metainfo/io.github.tessely.Tessely.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/io.github.tessely.Tessely.svg \
  usr/share/icons/hicolor/48x48/apps/io.github.tessely.Tessely.png \
  usr/share/icons/hicolor/256x256/apps/io.github.tessely.Tessely.png \
  usr/share/doc/tessely/NOTICE; do
  [ -e "$dest/$f" ] || fail "missing after install: $f"
done
[ -x "$dest/usr/bin/tessely" ] || fail "tessely is not executable"
echo "metadata and install layout: 1 passed, 0 failed"

#!/usr/bin/env bash
# Builds the .deb from the build tree and checks what it holds and what it asks apt for: exactly the
# installed files (no build or test leftovers), the Qt libraries found by dpkg-shlibdeps, the QML
# modules loaded at run time, and only package names that this Debian's apt knows.
set -euo pipefail
build="$1"
fail() { echo "FAIL: $*"; exit 1; }

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; fail "cpack"; }
deb=("$out"/tessely_*_amd64.deb)
[ -f "${deb[0]}" ] || fail "no tessely_*_amd64.deb was made"

[ "$(dpkg-deb -f "$deb" Package)" = tessely ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] || fail "architecture"

app=io.github.tessely.Tessely
expected="./usr/bin/tessely
./usr/share/applications/$app.desktop
./usr/share/metainfo/$app.metainfo.xml
./usr/share/icons/hicolor/scalable/apps/$app.svg
./usr/share/doc/tessely/NOTICE
./usr/share/doc/tessely/Apache-2.0.txt
./usr/share/doc/tessely/MIT.txt"
for size in 16 24 32 48 64 128 256 512; do
  expected+=$'\n'"./usr/share/icons/hicolor/${size}x${size}/apps/$app.png"
done
# The listing decompresses the whole package: read it once.
listing="$(dpkg-deb -c "$deb")"
actual="$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sort)"
if [ "$actual" != "$(sort <<<"$expected")" ]; then
  diff <(sort <<<"$expected") <(echo "$actual") || true
  fail "file list (- expected, + in the package)"
fi
awk '$6 == "./usr/bin/tessely" {print $1}' <<<"$listing" | grep -q '^-rwxr-xr-x$' || fail "tessely mode"

depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libqt6core6 libqt6gui6 libqt6qml6 libqt6quick6 libqt6quickcontrols2-6 libqt6dbus6 libsqlite3-0 libzxcvbn0 \
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts \
  qml6-module-qtquick-window \
  qml6-module-qtqml-models; do
  grep -Eq "(^|, |\| )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

# The emoji font is recommended (the app draws without it, emoji then as boxes).
[ "$(dpkg-deb -f "$deb" Recommends)" = fonts-noto-color-emoji ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"

# Every alternative group must have at least one package apt can install here. apt is asked once
# for all the names (each call reads its whole cache, seconds apiece): it shows a record for each
# real package it knows and none for unknown or purely virtual names.
IFS=',' read -ra groups <<<"$depends"
names=()
for group in "${groups[@]}"; do
  IFS='|' read -ra alternatives <<<"$group"
  for alternative in "${alternatives[@]}"; do
    names+=("$(awk '{print $1}' <<<"$alternative")")
  done
done
known="$({ apt-cache show --no-all-versions "${names[@]}" 2>/dev/null || true; } | sed -n 's/^Package: //p' | sort -u)"
for group in "${groups[@]}"; do
  found=no
  IFS='|' read -ra alternatives <<<"$group"
  for alternative in "${alternatives[@]}"; do
    name="$(awk '{print $1}' <<<"$alternative")"
    if grep -qxF "$name" <<<"$known"; then found=yes; break; fi
  done
  [ "$found" = yes ] || fail "apt knows no package for '$group'"
done
echo "deb contents and dependencies: 1 passed, 0 failed"

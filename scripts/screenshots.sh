#!/usr/bin/env bash
# Photographs every screen and dialog of a fresh vault in the light and the dark scheme, at the
# default window size (600x800) and the smallest (400x500), in a real window under Xvfb, drawn as the
# app chooses there (the software scene graph, Xvfb's OpenGL being a software rasteriser; run with
# QSG_RHI_BACKEND=opengl to photograph the OpenGL path). The pictures go
# to screenshots/<scheme>-<size>-NN-<screen>.png (ignored by git); the contrast figures of buttons,
# tooltips and dims go to screenshots/contrast.txt.
#
#   scripts/screenshots.sh [BUILD_DIR]          (default: build)
#
# Fonts are those of a fresh system (DejaVu only), so a glyph missing from the program's own fonts
# shows as a box. With WITH_COLOR_SCHEME=/path/to/with-color-scheme the scheme is asked of a desktop
# portal on a private bus, as the app does on a desktop; without it the tour fixes the scheme itself.
# Needs xvfb and xauth (scripts/deps.sh).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=$root/screenshots
cmake --build "$build" --target tessely_screenshots
tour=$(find "$build" -name tessely_screenshots -type f -perm -u+x | head -n1)
[ -n "$tour" ] || { echo "tessely_screenshots was not built" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
fonts=$(mktemp -d)
trap 'rm -rf "$fonts"' EXIT
cat >"$fonts/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$fonts/cache</cachedir>
</fontconfig>
CONF

status=0
for scheme in light dark; do
  for size in 600x800 400x500; do
    w=${size%x*}
    h=${size#*x}
    if [ -n "${WITH_COLOR_SCHEME:-}" ]; then
      run=("$WITH_COLOR_SCHEME" "$scheme" "$tour" "$out" "$scheme-$size" "$w" "$h")
    else
      run=("$tour" "$out" "$scheme-$size" "$w" "$h" "$scheme")
    fi
    echo "== $scheme $size"
    FONTCONFIG_FILE=$fonts/fonts.conf xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}" \
      >"$out/$scheme-$size.log" 2>&1 || { status=1; echo "failed: see $out/$scheme-$size.log" >&2; }
    grep '^contrast' "$out/$scheme-$size.log" | tee -a "$out/contrast.txt" || true
  done
done
echo "Pictures in $out"
exit $status

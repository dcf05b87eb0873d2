#!/usr/bin/env bash
# Photographs every screen and dialog of a fresh vault in the light and the dark scheme, at the
# default window size (600x800) and the smallest (400x500), in a real window under Xvfb, drawn as the
# app chooses there (the software scene graph, Xvfb's OpenGL being a software rasteriser; run with
# QSG_RHI_BACKEND=opengl to photograph the OpenGL path). The pictures go
# to screenshots/<scheme>-<size>-NN-<screen>.png (ignored by git); the contrast of every colour pair
# the tour checks goes to screenshots/contrast.txt, with its goal.
#
# The tour also photographs one control of each kind (a Settings row, a drawer entry, an app-bar
# button, a card, an icon picker cell, a dialog button, a finder row, a card menu item, a theme
# option) hovered, focused and pressed. It fails when a screen, the lock screen, or a dialog built
# along the way was never photographed, so a new one must be added to the tour. It then runs a
# second time with OpenGL (QSG_RHI_BACKEND=opengl) into screenshots/opengl/, and each control's
# picture is compared between the two (see tests/screenshots/PictureCompare.h): they may differ only
# at edges (text and curved outlines, which each back end antialiases its own way).
#
# The script fails when a step of the tour fails, a contrast is under its goal, or a control looks
# otherwise under OpenGL than under the software scene graph.
#
#   scripts/screenshots.sh [BUILD_DIR]          (default: build)
#
# Fonts are those of a fresh system with the package's recommended emoji font (DejaVu and Noto Color
# Emoji only), so a glyph missing from the program's own fonts shows as a box. With WITH_COLOR_SCHEME=/path/to/with-color-scheme the scheme is asked of a desktop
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
mkdir -p "$out/opengl"
fonts=$(mktemp -d)
trap 'rm -rf "$fonts"' EXIT
cat >"$fonts/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>/usr/share/fonts/truetype/noto</dir>
  <cachedir>$fonts/cache</cachedir>
</fontconfig>
CONF

status=0
for scheme in light dark; do
  for size in 600x800 400x500; do
    w=${size%x*}
    h=${size#*x}
    for renderer in software opengl; do
      folder=$out
      [ "$renderer" = opengl ] && folder=$out/opengl
      if [ -n "${WITH_COLOR_SCHEME:-}" ]; then
        run=("$WITH_COLOR_SCHEME" "$scheme" "$tour" "$folder" "$scheme-$size" "$w" "$h")
      else
        run=("$tour" "$folder" "$scheme-$size" "$w" "$h" "$scheme")
      fi
      echo "== $scheme $size $renderer"
      log=$folder/$scheme-$size.log
      if [ "$renderer" = opengl ]; then
        env -u QT_QUICK_BACKEND QSG_RHI_BACKEND=opengl FONTCONFIG_FILE="$fonts/fonts.conf" \
          xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}" >"$log" 2>&1 \
          || { status=1; echo "failed: see $log" >&2; }
      else
        env -u QSG_RHI_BACKEND QT_QUICK_BACKEND=software FONTCONFIG_FILE="$fonts/fonts.conf" \
          xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}" >"$log" 2>&1 \
          || { status=1; echo "failed: see $log" >&2; }
        grep '^contrast\|^menu gap' "$log" | tee -a "$out/contrast.txt" || true
      fi
    done
  done
done
if grep -q 'LOW$' "$out/contrast.txt"; then
  echo "contrast under its goal:" >&2
  grep 'LOW$' "$out/contrast.txt" >&2
  status=1
fi
echo "== software against OpenGL"
"$tour" compare "$out" "$out/opengl" | tee "$out/renderers.txt" || status=1
echo "Pictures in $out"
exit $status

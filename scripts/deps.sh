#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Tessely need (only the missing
# ones). Runs as root or through sudo.
set -euo pipefail

PACKAGES=(
  cmake g++ make ninja-build pkg-config ccache
  qt6-base-dev qt6-declarative-dev qt6-declarative-private-dev qt6-tools-dev-tools libgl-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qtqml-workerscript qml6-module-qtqml qml6-module-qtqml-models
  qml6-module-qttest qml6-module-qtquick-shapes qcoro-qt6-dev libsqlite3-dev sqlite3
  fonts-roboto fonts-material-design-icons-iconfont fonts-droid-fallback python3-fonttools fontconfig
  xvfb xauth dbus desktop-file-utils appstream dpkg-dev clang-format
  libzxcvbn-dev libssl-dev libargon2-dev zlib1g-dev nettle-dev
  clang libclang-rt-14-dev fonts-noto-color-emoji keepassxc
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

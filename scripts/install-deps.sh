#!/usr/bin/env bash
# Installs every Debian package that building, running and testing lnjxc needs.
# Idempotent: packages already present are skipped; nothing is done when all are there.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  libqt6opengl6-dev qt6-translations-l10n qt6-multimedia-dev
  libsqlite3-dev libpq-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-noto-cjk fonts-wqy-microhei
  xvfb xauth x11-utils openbox xdotool
  postgresql postgresql-client
  unicode-data poppler-utils
  libjpeg-dev zlib1g-dev
)

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

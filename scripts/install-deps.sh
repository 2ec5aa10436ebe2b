#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, only
# those that are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libpng-dev libjpeg-dev
  libchipmunk-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev libpq-dev postgresql libboost-dev
  rapidjson-dev libpugixml-dev libfreetype-dev libfontconfig-dev libcairo2-dev
  fonts-dejavu-core fonts-noto-cjk
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  openjdk-17-jdk-headless clang libclang-rt-14-dev
)
if [ "${1:-}" = "--test" ]; then
  # The packaging tests: the validators of the launcher files, and `file`,
  # which CPack needs to find the programs' libraries.
  packages+=(xvfb xauth desktop-file-utils appstream file)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

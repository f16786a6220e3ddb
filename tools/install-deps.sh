#!/usr/bin/env bash
# Installs the Debian packages wildride builds and runs with. Skips apt-get when all are present.
set -euo pipefail

packages=(
  cmake ninja-build pkg-config g++
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libstb-dev
  librecast-dev libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev
  libcli11-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev libtinygltf-dev
  xvfb x11-utils xauth libgl1-mesa-dri libegl-mesa0 mesa-utils fonts-dejavu-core sox
  clang libclang-rt-14-dev
  clang-format clang-tidy python3 ccache
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"

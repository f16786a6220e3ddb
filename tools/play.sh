#!/usr/bin/env bash
# Installs the dependencies, builds wildride and starts it: in a window where there is a
# display, otherwise the built-in tour plays headless (the game says so itself).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DWILDRIDE_BUILD_TESTS=OFF -DWILDRIDE_BUILD_BENCH=OFF
cmake --build build/release -j "$(nproc)" --target wildride
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "wildride: opening the game in a window (F1 lists the keys)"
  exec build/release/app/wildride "$@"
fi
exec build/release/app/wildride --demo "$@"

#!/usr/bin/env bash
# Installs the dependencies, builds wildride and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DWILDRIDE_BUILD_TESTS=OFF -DWILDRIDE_BUILD_BENCH=OFF
cmake --build build/release -j "$(nproc)" --target wildride
exec build/release/app/wildride --headless --script content/demo/tour.wrs "$@"

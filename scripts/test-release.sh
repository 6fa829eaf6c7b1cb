#!/usr/bin/env bash
# Installs what is missing, builds the optimised build that scripts/run.sh
# makes (build-release), here with the tests, and runs them. A later
# scripts/run.sh reuses the same objects and recompiles nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVENA_TESTS=ON -DTOLVENA_BENCH=OFF
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300

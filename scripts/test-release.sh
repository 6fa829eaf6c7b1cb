#!/usr/bin/env bash
# Installs what is missing, builds the optimised build that scripts/run.sh
# makes (build-release), here with the tests, and runs them. A later
# scripts/run.sh reuses the same objects and recompiles nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-common.sh

bash scripts/install-deps.sh
build_tree build-release -DCMAKE_BUILD_TYPE=Release -DTOLVENA_TESTS=ON -DTOLVENA_BENCH=OFF
run_tests build-release

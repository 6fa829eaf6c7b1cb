#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-common.sh

bash scripts/install-deps.sh
build_tree build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTOLVENA_SANITIZE=ON -DTOLVENA_BENCH=ON
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1
run_tests build-sanitize

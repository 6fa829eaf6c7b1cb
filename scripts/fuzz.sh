#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each over its corpus.
#   scripts/fuzz.sh [seconds] [target...]
# Runs every target (build-fuzz/fuzz/targets.txt) for `seconds` (600 when
# not given), or only the targets named (webdayfile, numbers, ...). Each run
# starts from the seeds in fuzz/corpus/<target>/, copied into the scratch
# corpus build-fuzz/fuzz/corpus/<target>/ where the new inputs it finds go;
# nothing is added to fuzz/corpus by itself. A crash, a hang, a sanitizer
# report or a failed check leaves its input in build-fuzz/fuzz/findings/ and
# makes the script fail once every target has run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift $(( $# > 0 ? 1 : 0 ))
case "$seconds" in
  ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [seconds] [target...]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh --fuzz

cxx=$(command -v clang++-14 || command -v clang++)
build=build-fuzz
# Lean: only the libraries the targets link are built, optimised lightly and
# with the debug lines the reports need.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
      -DTOLVENA_FUZZ=ON -DTOLVENA_TESTS=OFF -DTOLVENA_BENCH=OFF
cmake --build "$build" --target fuzz --parallel "${FUZZ_JOBS:-$(nproc)}"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < "$build/fuzz/targets.txt"
fi

export QT_QPA_PLATFORM=offscreen
# Qt's caches live until the end of the process; they are no leak of the
# code under test. Every other report stops the run.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

findings="$build/fuzz/findings"
mkdir -p "$findings"
failed=()
for t in "${targets[@]}"; do
  exe="$build/fuzz/fuzz_$t"
  seeds="fuzz/corpus/$t"
  if [ ! -x "$exe" ] || [ ! -d "$seeds" ]; then
    echo "fuzz: no target $t (or no fuzz/corpus/$t)" >&2
    failed+=("$t")
    continue
  fi
  scratch="$build/fuzz/corpus/$t"
  mkdir -p "$scratch"
  cp "$seeds"/* "$scratch"/
  echo "== fuzz_$t for ${seconds}s"
  # -timeout: seconds one input may take (a hang); -rss_limit_mb: memory.
  if ! "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$findings/$t-" "$scratch"; then
    echo "fuzz: fuzz_$t failed; its input is in $findings/" >&2
    failed+=("$t")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: every target ran ${seconds}s without a finding"

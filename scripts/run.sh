#!/usr/bin/env bash
# Installs what is missing, builds the program, makes its database file when
# it is missing, and starts it. An existing tolvena.ini beside the program is
# never replaced; makedb adds a key of its own to it when it has none.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-common.sh

bash scripts/install-deps.sh
build=build-release
build_tree "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVENA_TESTS=OFF -DTOLVENA_BENCH=OFF

program="$build/tolvena"
folder="$(dirname "$program")"
if [ ! -f "$folder/base1.mdb" ]; then
  "$build/makedb" "$folder"
fi
# The program is a window on the desktop: without a display Qt could only
# stop with a message about its platform plugin.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: the program is built in $folder, but it needs a graphical display:" >&2
  echo "run.sh: start scripts/run.sh from a desktop session (DISPLAY or WAYLAND_DISPLAY set)." >&2
  exit 1
fi
exec "$program" "$@"

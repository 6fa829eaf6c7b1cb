# Sourced by the scripts that build (run.sh, test.sh, test-release.sh), from
# the project's root folder.

# build_tree FOLDER CMAKE-OPTION...: configures FOLDER with Ninja and the
# options given, then builds it on every core.
build_tree() {
  local build=$1
  shift
  cmake -S . -B "$build" -G Ninja "$@"
  cmake --build "$build" --parallel "$(nproc)"
}

# run_tests FOLDER: runs the tests built in FOLDER, every core busy, without
# a display.
run_tests() {
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure --parallel "$(nproc)" --timeout 300
}

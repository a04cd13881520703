#!/bin/sh
# Installs what is missing, builds, and runs every test: first the normal
# build, then the whole suite again built with AddressSanitizer and UBSan,
# then the core built and tested with a multi-config generator.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
# Tests never see the real user's settings, whatever a test forgets.
TEST_HOME="$(mktemp -d)"
trap 'rm -rf "$TEST_HOME"' EXIT
export HOME="$TEST_HOME" XDG_CONFIG_HOME="$TEST_HOME/config"

scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$(nproc)"

scripts/build.sh build-asan -DHOARDWICK_SANITIZE=ON -DHOARDWICK_BUILD_BENCH=OFF
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$(pwd)/tests/sanitizer/lsan.supp:print_suppressions=0"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

# A multi-config generator puts executables in bin/<Config>/: the editor's
# data and the tests must follow them there.
cmake -S . -B build-multi -G "Ninja Multi-Config" -DHOARDWICK_BUILD_BENCH=OFF >/dev/null
cmake --build build-multi --config Release -j "$(nproc)"
ctest --test-dir build-multi -C Release --output-on-failure -j "$(nproc)" \
  -R 'tst_(bitmap|pack|pack_property|tool|images|code_page|text_tables|pack_editor|fuzz_replay)$'

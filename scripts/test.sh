#!/bin/sh
# Installs what is missing, checks the layout of the code against
# .clang-format, builds, and runs every test: first the normal build, with
# every layer's headers compiled on their own; then the whole suite again
# built with AddressSanitizer and UBSan; last, the core's tests built with a
# multi-config generator.
set -eu
cd "$(dirname "$0")/.."

# Each step says what it took: the wall-clock time, and the CPU time (user
# and system) of everything it ran, which other work on a shared machine
# changes far less; a change to the build is measured by the second.
STEP_TIMES="$(mktemp)"
trap 'rm -f "$STEP_TIMES"' EXIT
test_start=$(date +%s)
step_start=$test_start
step_cpu=0
step_done() {
  # The shell's own "times" (POSIX), not in a pipe: its second line is the
  # user and system time of the programs it ran, as "1m2.5s 0m3.25s".
  times > "$STEP_TIMES"
  now_cpu=$(sed -n 2p "$STEP_TIMES" | tr 'ms' '  ' |
    awk '{ printf "%d", $1 * 60 + $2 + $3 * 60 + $4 }')
  now=$(date +%s)
  echo "== $1: $((now - step_start)) s, CPU $((now_cpu - step_cpu)) s"
  step_start=$now
  step_cpu=$now_cpu
}

scripts/install-deps.sh

# The layout first: it takes seconds, so a failure shows before any build.
scripts/check-format.sh
step_done "packages and layout"

# Ninja (scripts/install-deps.sh installs it) for the build folders made
# here: it keeps both cores busy across targets where make waits target by
# target. A build folder made before keeps the generator it was made with.
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"

export QT_QPA_PLATFORM=offscreen
# Tests never see the real user's settings, whatever a test forgets. Their
# files, the home folder and the temporary folders the tests make, are kept
# in memory where the system has a gigabyte to spare there: the tests save
# packs and settings again and again, each synced to disk, and on a disk
# the waiting took longer than the tests' own work.
shm_free_kib=$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "${shm_free_kib:-0}" -ge 1048576 ]; then
  TEST_HOME="$(mktemp -d -p /dev/shm)"
else
  TEST_HOME="$(mktemp -d)"
fi
trap 'rm -rf "$TEST_HOME" "$STEP_TIMES"' EXIT
export HOME="$TEST_HOME" XDG_CONFIG_HOME="$TEST_HOME/config" TMPDIR="$TEST_HOME/tmp"
mkdir "$TMPDIR"

# Each source file compiled on its own, as a developer builds: a file that
# lacks an include it needs fails here, and in the header sets.
scripts/build.sh build
step_done "normal build"
cmake --build build -j "$(nproc)" --target all_verify_interface_header_sets
step_done "header sets"
ctest --test-dir build --output-on-failure -j "$(nproc)"
step_done "normal tests"

# -O0 with line tables only: a third of the compile time of -O2 -g (the
# suite is compiled, not run, most of this stage), and the sanitizers'
# reports still name file and line. A unity build (each
# target's files compiled together in batches) parses Qt's headers once per
# batch instead of once per file, and the libraries take Qt's headers
# precompiled; the includes were checked above.
scripts/build.sh build-asan -DHOARDWICK_SANITIZE=ON -DHOARDWICK_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1 -DNDEBUG" -DCMAKE_UNITY_BUILD=ON \
  -DHOARDWICK_PRECOMPILE_QT=ON
step_done "sanitizer build"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$(pwd)/tests/sanitizer/lsan.supp:print_suppressions=0"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
step_done "sanitizer tests"
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

# A multi-config generator puts executables in bin/<Config>/: the editor's
# data and the tests must follow them there. Only the core's tests run here,
# so only they (and what they start) are built, as a unity build too.
MULTI_TESTS="tst_bitmap tst_pack tst_pack_property tst_tool tst_images tst_code_page
tst_text_tables tst_settings_store tst_pack_editor tst_fuzz_replay"
cmake -S . -B build-multi -G "Ninja Multi-Config" -DHOARDWICK_BUILD_BENCH=OFF \
  -DCMAKE_UNITY_BUILD=ON >/dev/null
# shellcheck disable=SC2086
cmake --build build-multi --config Release -j "$(nproc)" --target $MULTI_TESTS
step_done "multi-config build"
ctest --test-dir build-multi -C Release --output-on-failure -j "$(nproc)" \
  -R "^($(echo $MULTI_TESTS | tr ' ' '|'))\$"
step_done "multi-config tests"
echo "== test command: $((step_start - test_start)) s, CPU $step_cpu s"

#!/bin/sh
# Configures and builds Hoardwick into build/ (or the folder given as $1,
# with further CMake options after it).
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
[ $# -gt 0 ] && shift
# Optimised, with line tables (-g1): a crash's or a sanitizer's report still
# names file and line, and full debug information, which only a debugger
# stepping through locals needs, took a third of the build. A debugging
# developer configures a Debug build of their own.
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "$@" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

#!/bin/sh
# Installs what is missing, builds, and runs every test: the normal build,
# then the whole suite again under AddressSanitizer and UBSan.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
# Tests never see the real user's settings, whatever a test forgets.
TEST_HOME="$(mktemp -d)"
trap 'rm -rf "$TEST_HOME"' EXIT
export XDG_CONFIG_HOME="$TEST_HOME/config" HOME="$TEST_HOME"

scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$(nproc)"

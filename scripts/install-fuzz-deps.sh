#!/bin/sh
# Installs what the libFuzzer harnesses need on top of the normal build:
# clang and its sanitizer runtimes.
set -eu
exec "$(dirname "$0")/install-deps.sh" clang libclang-rt-14-dev

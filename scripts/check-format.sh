#!/bin/sh
# Lists the C++ files whose layout or include order differs from
# .clang-format and fails when there is one; the same clang-format with -i
# puts them right (README, "Building"). Checks the files git knows, or those
# given as arguments.
set -eu
cd "$(dirname "$0")/.."
CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"
if ! command -v "$CLANG_FORMAT" >/dev/null; then
  echo "$CLANG_FORMAT not found (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
if [ $# -eq 0 ]; then
  set -- $(git ls-files '*.cpp' '*.h')
fi
differing=""
for f in "$@"; do
  if ! "$CLANG_FORMAT" --style=file --dry-run -Werror "$f" >/dev/null 2>&1; then
    differing="$differing $f"
  fi
done
if [ -n "$differing" ]; then
  echo "Formatted unlike .clang-format ($("$CLANG_FORMAT" --version)):"
  for f in $differing; do echo "  $f"; done
  echo "Fix: $CLANG_FORMAT -i$differing"
  exit 1
fi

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
# One clang-format for all files (xargs passes as many as a command line
# holds): a process per file spends most of its time starting up.
report="$(printf '%s\n' "$@" | xargs "$CLANG_FORMAT" --style=file --dry-run -Werror 2>&1 >/dev/null)" \
  && status=0 || status=$?
differing="$(printf '%s\n' "$report" |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u |
  tr '\n' ' ' | sed 's/ $//')"
if [ "$status" -ne 0 ] && [ -z "$differing" ]; then
  # Not a layout difference: clang-format itself failed.
  printf '%s\n' "$report" >&2
  exit 1
fi
if [ -n "$differing" ]; then
  echo "Formatted unlike .clang-format ($("$CLANG_FORMAT" --version)):"
  for f in $differing; do echo "  $f"; done
  echo "Fix: $CLANG_FORMAT -i $differing"
  exit 1
fi

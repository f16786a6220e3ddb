#!/usr/bin/env bash
# Formats the project's C++ sources (the tracked *.cpp and *.h files) by .clang-format.
#   tools/format.sh            rewrite the files in place
#   tools/format.sh --check    change nothing; list each difference and fail if there is one
#   tools/format.sh [--check] FILE...   only these files
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "format: clang-format is not installed (Debian package clang-format)" >&2
  exit 2
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi
if [ $check -eq 1 ]; then
  if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$format" --dry-run -Werror; then
    echo "format: the files above differ from .clang-format; run tools/format.sh" >&2
    exit 1
  fi
  echo "format: ${#files[@]} files as .clang-format has them"
else
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$format" -i
fi

#!/usr/bin/env bash
# Checks that the product's code is laid out as .clang-format says
# (Debian's clang-format 14); CI runs it as it runs clang-tidy.
#
#   scripts/format.sh [--fix] [FILE...]
#
# FILE defaults to every C and C++ source and header under framework/,
# app/, dialog/, image/, pictures/ and tools/. With --fix the files are
# rewritten in place instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
fix=false
if [ "${1:-}" = "--fix" ]; then
    fix=true
    shift
fi
cd "$root"
if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files -- framework app dialog image pictures tools | grep -E '\.(c|cpp|h)$')
fi
if $fix; then
    clang-format-14 -i "${files[@]}"
    exit 0
fi
unformatted=()
for file in "${files[@]}"; do
    clang-format-14 --dry-run -Werror "$file" 2>/dev/null || unformatted+=("$file")
done
echo "clang-format: ${#files[@]} files, ${#unformatted[@]} not as .clang-format lays them out"
for file in "${unformatted[@]}"; do
    echo "  $file"
done
[ ${#unformatted[@]} -eq 0 ]

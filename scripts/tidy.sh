#!/usr/bin/env bash
# Runs clang-tidy (Debian's, checks in .clang-tidy) over the product's code
# with a clang build's compile_commands.json; every finding is an error.
#
#   scripts/tidy.sh BUILD_FOLDER [FILE...]
#
# FILE defaults to every C and C++ source under framework/, app/, dialog/,
# image/, pictures/ and tools/ (headers are checked through the sources that include
# them). BUILD_FOLDER must be configured with cmake/clang-mingw-w64-x86_64.cmake
# and CMAKE_EXPORT_COMPILE_COMMANDS=ON, as .ci/run does.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:?usage: scripts/tidy.sh BUILD_FOLDER [FILE...]}")"
shift
if [ ! -f "$build/compile_commands.json" ]; then
    echo "tidy: $build has no compile_commands.json (configure it with the clang toolchain)" >&2
    exit 2
fi
if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(cd "$root" && git ls-files -- framework app dialog image pictures tools | grep -E '\.(c|cpp)$')
fi

# One report a file, printed whole once clang-tidy is done with it. A file
# that only the native build compiles (the native tool's POSIX side) is
# checked with the native build's commands (BUILD_FOLDER/native).
reports="$(mktemp -d)"
trap 'rm -rf "$reports"' EXIT
started=$SECONDS
cd "$root"
# A source that several targets compile (the plug-in's entry, built into the
# DLL and into test programs) has a command for each, and clang-tidy 14
# then failed to find its headers (app/app.cpp, compiled in three folders).
# Each file keeps its first command, in a copy of each database, without
# the options that clang-tidy 14 does not know (the build's clang is 16).
for database in "$build" "$build/native"; do
    [ -f "$database/compile_commands.json" ] || continue
    mkdir -p "$reports/commands$([ "$database" = "$build" ] || echo /native)"
    python3 -c '
import json, sys
seen, kept = set(), []
for entry in json.load(open(sys.argv[1])):
    if entry["file"] not in seen:
        seen.add(entry["file"])
        entry["command"] = entry["command"].replace(" -gno-codeview-command-line", "")
        kept.append(entry)
json.dump(kept, open(sys.argv[2], "w"), indent=1)
' "$database/compile_commands.json" \
        "$reports/commands$([ "$database" = "$build" ] || echo /native)/compile_commands.json"
done
printf '%s\0' "${files[@]}" | xargs -0 -P "${LUMBEK_JOBS:-2}" -I{} sh -c '
    report="$2/$(printf %s "$3" | tr / _).txt"
    commands="$2/commands"
    if ! grep -qF "\"$4/$3\"" "$commands/compile_commands.json" &&
        grep -qsF "\"$4/$3\"" "$commands/native/compile_commands.json"; then
        commands="$commands/native"
    fi
    if clang-tidy-14 -p "$commands" --quiet "$3" >"$report" 2>&1; then
        rm -f "$report"
    else
        grep -v "warnings\? generated\.$" "$report" || true
    fi' _ "$build" "$reports" {} "$root" || true

failed=$(find "$reports" -name '*.txt' | wc -l)
echo "clang-tidy: ${#files[@]} files in $((SECONDS - started)) s, $failed with findings"
[ "$failed" -eq 0 ]

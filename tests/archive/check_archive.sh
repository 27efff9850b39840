#!/usr/bin/env bash
# Tests the release archive as a host developer takes it, unpacked into an
# empty folder outside the build tree:
#  - its .sha256 and the SHA256SUMS inside hold, and it holds exactly the
#    files its README lists;
#  - every object of the runtime that a binary's PDB says was linked in is
#    in the bill of materials (lumbek-VERSION.spdx) with its Debian package,
#    version, checksum and licence, and in NOTICES.md with its licence's
#    attributions (check_bill_of_materials.py);
#  - plugin\lumbek.dll exports only query, imports only the README's system
#    DLLs, carries no debug sections and says the archive's version; each
#    PDB matches its binary; no binary carries debug sections;
#  - every function with a stack frame in lumbek.dll, the builder and the
#    demo host has an unwind entry (tests/release/check_unwind_entries.py);
#  - the demo host, run headless from the archive (--auto), opens the
#    dialog, shows the character's picture (its glyph pixels on the screen),
#    closes the dialog and exits 0;
#  - a small host compiled against the archive's include/ alone, as C and as
#    C++, loads plugin\lumbek.dll from the archive and works the dialog;
#  - the header compiles as C89, C11, C++11 and C++20 (-Wall -Wextra
#    -pedantic), beside a host function named query, and stops at its #error
#    for anything but 64-bit Windows, and compiles alone without a warning
#    under gcc's and clang's strictest; a host linked with the import
#    library, by GNU ld or lld, imports query from lumbek.dll;
#  - the package's lumbek_copy_to_plugin_folder refuses a program that
#    links the import library;
#  - the sample host, configured and built from sample/ through the
#    archive's CMake package with each toolchain, its plugin folder laid
#    out by the package's function (lumbek.dll and its PDB), runs there: the dialog
#    opens, reports its lookup, takes the answer and closes;
#  - that host, faulting in its own message 1257 handler under Wine's
#    debugger, gets a backtrace that names lumbek's frames with the source
#    file and line from the archive's PDB, the files and lines that the
#    README's example shows;
#  - the binaries carry valid PE checksums and name the checkout's commit,
#    as SOURCE-COMMIT.txt does.
# Wine runs in BUILD_FOLDER's prefix.
#
#   tests/archive/check_archive.sh ARCHIVE.zip BUILD_FOLDER
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
archive="$(realpath "$1")"
build="$(realpath "$2")"
name="$(basename "$archive" .zip)"
version="$(sed -n 's/^lumbek-\([0-9]*\.[0-9]*\.[0-9]*\)-win64$/\1/p' <<<"$name")"
[ -n "$version" ] || { echo "check_archive: $archive is not named lumbek-X.Y.Z-win64.zip" >&2; exit 2; }

work="$(mktemp -d /tmp/lumbek-archive.XXXXXX)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "check_archive: $*" >&2
    failures=$((failures + 1))
}

(cd "$(dirname "$archive")" && sha256sum --quiet -c "$archive.sha256") || fail "$archive does not match its .sha256"
(cd "$work" && cmake -E tar xf "$archive")
top="$work/$name"
cd "$top"
sha256sum --quiet -c SHA256SUMS || fail "SHA256SUMS does not hold"

expected="README.md CHANGELOG.md LICENSE NOTICES.md SOURCE-COMMIT.txt lumbek-$version.spdx SHA256SUMS include/lumbek.h
lib/lumbek.lib lib/lumbek.def lib/cmake/lumbek/lumbekConfig.cmake
lib/cmake/lumbek/lumbekConfigVersion.cmake sample/sample_host.c sample/CMakeLists.txt
plugin/lumbek.dll plugin/lumbek.pdb
tools/lumbek-pictures.exe tools/lumbek-pictures.pdb tools/COMMANDS.txt
demo/lumbek-demo.exe demo/lumbek-demo.pdb demo/chardata.txt
demo/plugin/lumbek.dll demo/plugin/lumbek.pdb demo/plugin/mirta.dll demo/plugin/compose/blank.gif
demo/plugin/mirta.dll.md demo/plugin/ARPHICPL.TXT
tools/sample_library/render_pictures.py tools/sample_library/render_strokes.py tools/sample_library/stroke_files.py
licenses/SOURCES.md licenses/unicode-data/copyright licenses/GPL-3"
listed="$(find . -type f | sed 's|^\./||' | sort)"
wanted="$(tr ' ' '\n' <<<"$expected" | sort)"
[ "$listed" = "$wanted" ] || fail "the archive's files differ from the expected ones:
$(diff <(echo "$wanted") <(echo "$listed") | grep '^[<>]' || true)"
for file in $(tr ' ' '\n' <<<"$expected" | grep -E '^(include|plugin|tools|demo|lib|sample)/' | grep -v '\.pdb$'); do
    grep -qF "$(basename "$file")" README.md || fail "README.md does not mention $(basename "$file")"
done

"$root/tests/release/check_dll.sh" plugin/lumbek.dll "$version" || fail "plugin/lumbek.dll"
cmp -s plugin/lumbek.dll demo/plugin/lumbek.dll || fail "the demo's lumbek.dll is not the released one"
"$root/tests/release/check_pdb.sh" plugin/lumbek.dll plugin/lumbek.pdb \
    query CCompose::OnInitDialog CCompose::LoadCharPicture CNivImage::Draw || fail "plugin/lumbek.pdb"
"$root/tests/release/check_pdb.sh" tools/lumbek-pictures.exe tools/lumbek-pictures.pdb wmain ||
    fail "tools/lumbek-pictures.pdb"
"$root/tests/release/check_pdb.sh" demo/lumbek-demo.exe demo/lumbek-demo.pdb wWinMain || fail "demo/lumbek-demo.pdb"
# The bill of materials and the notices, against the archive's binaries
# and what their PDBs say was linked in.
/usr/bin/python3 "$here/check_bill_of_materials.py" . "lumbek-$version.spdx" demo/plugin/mirta.dll=Arphic-1999 \
    plugin/lumbek.dll=plugin/lumbek.pdb \
    demo/plugin/lumbek.dll=demo/plugin/lumbek.pdb tools/lumbek-pictures.exe=tools/lumbek-pictures.pdb \
    demo/lumbek-demo.exe=demo/lumbek-demo.pdb || fail "the bill of materials or NOTICES.md"
cmp -s LICENSE "$root/LICENSE" || fail "LICENSE is not the project's"

# Every function with a stack frame has an unwind entry, by the system's
# lookup rule, in each released binary (functions from its PDB).
for binary in plugin/lumbek.dll tools/lumbek-pictures.exe demo/lumbek-demo.exe; do
    /usr/bin/python3 "$root/tests/release/check_unwind_entries.py" "$binary" "${binary%.*}.pdb" ||
        fail "$binary lacks unwind entries"
done

for binary in $(find . -name '*.exe' -o -name '*.dll'); do
    ! x86_64-w64-mingw32-objdump -h "$binary" | grep -q ' \.debug' || fail "$binary carries debug sections"
    # The archive's version, in every binary's version resource.
    IFS=. read -r major minor patch <<<"$version"
    x86_64-w64-mingw32-windres -i "$binary" -O rc 2>/dev/null | grep -qE "^ FILEVERSION $major, $minor, $patch, 0$" ||
        fail "$binary does not say version $version"
    # The PE checksum, as an independent reader (pefile) computes it.
    /usr/bin/python3 -c 'import pefile, sys
image = pefile.PE(sys.argv[1], fast_load=True)
sys.exit(image.OPTIONAL_HEADER.CheckSum == 0 or image.OPTIONAL_HEADER.CheckSum != image.generate_checksum())' \
        "$binary" || fail "$binary has no valid PE checksum"
done
# The sample library: every picture an animation from the stroke data,
# none a still rendered from a font, whose licence the archive does not
# carry; its data's licence beside it.
/usr/bin/python3 -c 'import io, sys, pefile
from PIL import Image
library = pefile.PE(sys.argv[1])
stills = animations = 0
for kind in library.DIRECTORY_ENTRY_RESOURCE.entries:
    if str(kind.name) != "GIF":
        continue
    for entry in kind.directory.entries:
        for language in entry.directory.entries:
            data = language.data.struct
            frames = Image.open(io.BytesIO(library.get_data(data.OffsetToData, data.Size))).n_frames
            stills, animations = stills + (frames == 1), animations + (frames > 1)
print(f"check_archive: demo/plugin/mirta.dll holds {animations} animations and {stills} still pictures")
sys.exit(stills != 0 or animations == 0)' demo/plugin/mirta.dll || fail "demo/plugin/mirta.dll holds still pictures or none at all"
cmp -s demo/plugin/ARPHICPL.TXT "$build/sample_library/stroke-data/package/ARPHICPL.TXT" ||
    fail "demo/plugin/ARPHICPL.TXT is not the stroke data's licence"
grep -qF "hanzi-writer-data" demo/plugin/mirta.dll.md && grep -qF "ARPHICPL.TXT" demo/plugin/mirta.dll.md ||
    fail "demo/plugin/mirta.dll.md does not say where the library's data comes from and its licence"
# The source commit: the archive's file names the checkout's commit, and
# every binary of the project says it in its version resource's comments.
commit="$(git -C "$root" rev-parse HEAD)"
[ "$(cat SOURCE-COMMIT.txt)" = "lumbek $version is built from the commit $commit" ] ||
    fail "SOURCE-COMMIT.txt does not name $commit: $(cat SOURCE-COMMIT.txt)"
for binary in plugin/lumbek.dll tools/lumbek-pictures.exe demo/lumbek-demo.exe; do
    x86_64-w64-mingw32-windres -i "$binary" -O rc 2>/dev/null | grep -qF "VALUE \"Comments\", \"source commit $commit\"" ||
        fail "$binary does not name the source commit $commit in its version resource"
done

# The small host, from the archive's header alone.
for language in c c++; do
    compiler=x86_64-w64-mingw32-gcc-posix
    standard=-std=c11
    if [ "$language" = c++ ]; then
        compiler=x86_64-w64-mingw32-g++-posix
        standard=-std=c++17
    fi
    "$compiler" -x "$language" "$standard" -pedantic -Wall -Wextra -Werror -municode -I "$top/include" \
        "$here/minimal_host.c" -o "$work/minimal_host_$language.exe" -static -luser32 ||
        fail "the small host does not compile as $language against include/lumbek.h"
done

# The header as hosts compile it: C89, C11, C++11 and C++20, with and
# without the prototype; beside a host's own function named query; and
# refused, at its #error, for anything but 64-bit Windows.
strict=(-Wall -Wextra -pedantic -Werror -I "$top/include")
for standard in c89 c11 c++11 c++20; do
    compiler=x86_64-w64-mingw32-gcc-posix language=c
    [[ $standard == c++* ]] && compiler=x86_64-w64-mingw32-g++-posix language=c++
    for declare in -ULUMBEK_DECLARE_QUERY -DLUMBEK_DECLARE_QUERY; do
        "$compiler" -x $language -std=$standard "${strict[@]}" $declare -c "$here/header_use.c" -o "$work/header_use.o" ||
            fail "include/lumbek.h does not compile as $standard with $declare"
    done
done
# The header alone under the strictest warnings a host may build with:
# gcc's long lists for C and for C++, and clang's -Weverything (less its
# warnings about C++98 compatibility), in every language mode.
gcc_c_warnings=(-Wshadow -Wconversion -Wsign-conversion -Wcast-qual -Wcast-align -Wundef -Wstrict-prototypes
    -Wmissing-prototypes -Wold-style-definition -Wredundant-decls -Wmissing-declarations -Wdouble-promotion
    -Wformat=2 -Wunused-macros -Wbad-function-cast -Wnested-externs -Wdeclaration-after-statement)
gcc_cxx_warnings=(-Wshadow -Wconversion -Wsign-conversion -Wcast-qual -Wcast-align -Wundef -Wredundant-decls
    -Wmissing-declarations -Wdouble-promotion -Wformat=2 -Wunused-macros -Wzero-as-null-pointer-constant
    -Wold-style-cast -Wuseless-cast -Wextra-semi)
for standard in c89 c99 c11 c17 c++98 c++11 c++17 c++20; do
    language=c warnings=("${gcc_c_warnings[@]}") compiler=x86_64-w64-mingw32-gcc-posix
    [[ $standard == c++* ]] && language=c++ warnings=("${gcc_cxx_warnings[@]}") compiler=x86_64-w64-mingw32-g++-posix
    for declare in -ULUMBEK_DECLARE_QUERY -DLUMBEK_DECLARE_QUERY; do
        "$compiler" -x $language -std=$standard "${strict[@]}" -Wpedantic "${warnings[@]}" $declare \
            -c "$here/header_strict.c" -o "$work/header_strict.o" ||
            fail "include/lumbek.h warns with gcc's strict warnings as $standard ($declare)"
        for clang in clang-14 clang-16; do
            $clang --target=x86_64-w64-mingw32 -x $language -std=$standard -Weverything -Werror -Wno-c++98-compat \
                -Wno-c++98-compat-pedantic $declare -I "$top/include" -c "$here/header_strict.c" -o "$work/header_strict.o" ||
                fail "include/lumbek.h warns with $clang -Weverything as $standard ($declare)"
        done
    done
done
x86_64-w64-mingw32-gcc-posix -std=c11 "${strict[@]}" -c "$here/own_query.c" -o "$work/own_query.o" ||
    fail "a host's own function named query clashes with include/lumbek.h"
for target in i686-w64-mingw32 x86_64-linux-gnu; do
    if clang-14 --target=$target -fsyntax-only -I "$top/include" "$here/header_use.c" 2>"$work/wrong_target.log"; then
        fail "include/lumbek.h compiles for $target"
    elif ! grep -q "error: \"lumbek.dll is a 64-bit Windows DLL" "$work/wrong_target.log"; then
        fail "include/lumbek.h does not stop at its #error for $target: $(head -3 "$work/wrong_target.log")"
    fi
done

# The import library, linked by each kind of linker (GNU ld finds it for
# -llumbek): the program imports query from lumbek.dll.
win32_runtime="$(ls -d /usr/lib/gcc/x86_64-w64-mingw32/*-win32 | sort -V | tail -1)"
imports_query() {
    x86_64-w64-mingw32-objdump -p "$1" | awk '/^\tDLL Name: / { dll = $3; next } dll == "lumbek.dll" && $NF == "query" { found = 1 }
                                             END { exit !found }'
}
x86_64-w64-mingw32-gcc-posix -std=c11 "${strict[@]}" -municode "$here/import_user.c" -o "$work/import_gnu.exe" \
    -L "$top/lib" -llumbek -static && imports_query "$work/import_gnu.exe" ||
    fail "a host linked by GNU ld with lib/lumbek.lib (-llumbek) does not import query from lumbek.dll"
clang-14 --target=x86_64-w64-mingw32 -fuse-ld=lld -std=c11 "${strict[@]}" -municode "$here/import_user.c" \
    "$top/lib/lumbek.lib" -o "$work/import_msvc.exe" -static -L "$win32_runtime" && imports_query "$work/import_msvc.exe" ||
    fail "a host linked by lld with lib/lumbek.lib does not import query from lumbek.dll"

# The sample host, through the archive's CMake package, with each toolchain
# (clang told where the GCC runtime is, as Debian's clang needs).
for toolchain in gcc clang; do
    toolchain_file="$root/cmake/mingw-w64-x86_64.cmake" extra=()
    if [ $toolchain = clang ]; then
        toolchain_file="$root/cmake/clang-mingw-w64-x86_64.cmake" extra=(-DCMAKE_EXE_LINKER_FLAGS="-L$win32_runtime")
    fi
    { cmake -S "$top/sample" -B "$work/sample-$toolchain" -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
          -DCMAKE_PREFIX_PATH="$top" "${extra[@]}" && cmake --build "$work/sample-$toolchain"; } \
        >"$work/sample-$toolchain.log" 2>&1 &&
        [ -f "$work/sample-$toolchain/sample_host.exe" ] &&
        cmp -s "$work/sample-$toolchain/plugin/lumbek.dll" plugin/lumbek.dll &&
        cmp -s "$work/sample-$toolchain/plugin/lumbek.pdb" plugin/lumbek.pdb || {
        cat "$work/sample-$toolchain.log" >&2
        fail "the sample host does not build with $toolchain through the CMake package"
    }
done
# The package's function refuses a program that links the import library,
# which could not start with lumbek.dll in plugin\ alone, and says why (in
# lines that CMake wraps).
mkdir -p "$work/import-host"
cat >"$work/import-host/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.20)
project(import_host LANGUAGES C)
find_package(lumbek 1.1 CONFIG REQUIRED)
add_executable(import_host main.c)
lumbek_copy_to_plugin_folder(import_host)
target_link_libraries(import_host PRIVATE lumbek::lumbek)
EOF
echo 'int main(void) { return 0; }' >"$work/import-host/main.c"
if cmake -S "$work/import-host" -B "$work/import-host/build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$top" >"$work/import-host.log" 2>&1; then
    fail "lumbek_copy_to_plugin_folder takes a program that links lumbek::lumbek"
elif ! tr -s ' \n' ' ' <"$work/import-host.log" | grep -qF "import_host links lumbek::lumbek, the import library"; then
    cat "$work/import-host.log" >&2
    fail "lumbek_copy_to_plugin_folder does not say why it refuses a program that links lumbek::lumbek"
fi
x86_64-w64-mingw32-g++-posix -std=c++17 -Wall -Wextra -Werror -I "$root" "$here/dialog_driver.cpp" \
    -o "$work/dialog_driver.exe" -static ||
    fail "the dialog driver does not compile"

export WINEPREFIX="$build/wineprefix" LC_ALL=C.UTF-8
winpath() { local path="$1"; echo "Z:${path//\//\\}"; }
run_on_display() {
    # The prefix is stopped on every way out, while the display is still up.
    trap '"$root/tests/wine/stop-prefix.sh" "$WINEPREFIX"' EXIT
    "$root/tests/wine/prepare-prefix.sh" "$WINEPREFIX"
    local run="$root/tests/wine/run.sh" status=0

    # The demo host: it holds each state for 3 s, in which the screen is read.
    local log="$work/host.log"
    (cd "$top/demo" && exec "$run" ./lumbek-demo.exe --auto --char 永 --lookup 字 --hold 3000 \
        --log "$(winpath "$log")" >"$work/demo-wine.log" 2>&1) &
    local host=$! waited=0
    until grep -q " ms  shown 1 " "$log" 2>/dev/null; do
        if ! kill -0 $host 2>/dev/null || [ $waited -ge 600 ]; then
            echo "check_archive: the demo host showed no picture within 60 s" >&2
            kill $host 2>/dev/null || true  # a host that hangs is not waited for
            status=1
            break
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    if [ $status -eq 0 ]; then
        /usr/bin/python3 "$root/tools/demo_host/screenshot.py" "$work/shown.png"
        # The pane's strokes as they play: the accent colour of the stroke
        # being drawn and the pale preview of those to come
        # (pictures/stroke_painter.h); the screen's text is in neither.
        local glyph
        glyph="$(/usr/bin/python3 -c 'import sys; from PIL import Image
pixels = list(Image.open(sys.argv[1]).convert("RGB").getdata())
print(pixels.count((200, 40, 30)) + pixels.count((184, 184, 184)))' "$work/shown.png")"
        echo "check_archive: the demo's dialog shows 永 with $glyph glyph pixels"
        [ "$glyph" -ge 200 ] || { echo "check_archive: the picture of 永 is not on the screen" >&2; status=1; }
    fi
    local exit_code=0
    wait $host || exit_code=$?
    for line in "dialog open" "shown 1 char \"永\"" "shown 2 char \"字\"" "query returned 1" "dialog closed" "exit 0"; do
        grep -qF "$line" "$log" || { echo "check_archive: the demo host's log lacks \"$line\"" >&2; status=1; }
    done
    [ $exit_code -eq 0 ] || { echo "check_archive: the demo host exited $exit_code" >&2; status=1; }
    [ $status -eq 0 ] || cat "$log" >&2

    local language
    for language in c c++; do
        [ -f "$work/minimal_host_$language.exe" ] || continue
        "$run" "$work/minimal_host_$language.exe" "$(winpath "$top")" 2>"$work/minimal-wine.log" || {
            echo "check_archive: the small host ($language) failed:" >&2
            cat "$work/minimal-wine.log" >&2
            status=1
        }
    done

    # The sample host, driven from outside as a person would.
    local toolchain
    for toolchain in gcc clang; do
        [ -f "$work/sample-$toolchain/sample_host.exe" ] && [ -f "$work/dialog_driver.exe" ] || continue
        (cd "$work/sample-$toolchain" && exec timeout 120 "$run" ./sample_host.exe >"$work/sample-$toolchain.out" \
            2>"$work/sample-wine.log") &
        local sample=$! sample_status=0
        "$run" "$work/dialog_driver.exe" 2>>"$work/sample-wine.log" || true
        wait $sample || sample_status=$?
        for line in "loaded lumbek $version" "the dialog looked up U+6C38" "query returned 1"; do
            grep -qF "sample_host: $line" "$work/sample-$toolchain.out" ||
                { echo "check_archive: the sample host ($toolchain) did not print \"$line\"" >&2; status=1; }
        done
        [ $sample_status -eq 0 ] || { echo "check_archive: the sample host ($toolchain) exited $sample_status" >&2; status=1; }
        cat "$work/sample-$toolchain.out"
    done

    # The fault in the host's handler, under Wine's debugger: it stops there
    # (the first chance, before Wine's message dispatch would swallow it) and
    # prints the backtrace.
    if [ -f "$work/minimal_host_c.exe" ]; then
        local backtrace="$work/backtrace.txt"
        printf 'cont\nbt\nquit\n' | timeout 120 "$run" winedbg "$(winpath "$work/minimal_host_c.exe")" \
            "$(winpath "$top")" crash >"$backtrace" 2>"$work/winedbg.log" || true
        check_backtrace "$backtrace" || { cat "$backtrace" >&2; status=1; }
    fi

    return $status
}
# The backtrace of the fault: the host's own frame on top, and below it
# lumbek's frames, each named, with a source file of the project and a line
# within it; among them the dialog's query command, which sent message 1257,
# the framework's modal loop and the export.
check_backtrace() {
    local backtrace="$1" status=0 frames function file line lines
    grep -q "page fault on write access to 0x0000000000000000" "$backtrace" ||
        { echo "check_archive: the debugger saw no fault in the host" >&2; status=1; }
    grep -qE "^=>0 .* in minimal_host_c " "$backtrace" ||
        { echo "check_archive: the fault is not in the host's own frame" >&2; status=1; }
    frames="$(grep -E '^ +[0-9]+ .* in lumbek ' "$backtrace" || true)"
    [ -n "$frames" ] || { echo "check_archive: no frame of lumbek in the backtrace" >&2; return 1; }
    if grep -qE 'in lumbek \(\+0x' <<<"$frames"; then
        echo "check_archive: frames of lumbek without a name:" >&2
        grep -E 'in lumbek \(\+0x' <<<"$frames" >&2
        status=1
    fi
    for function in CCompose::OnQuery CDialog::DoModal query; do
        read -r file line < <(sed -nE "s/^ +[0-9]+ 0x[0-9a-f]+ $function\+0x[0-9a-f]+\(.*\) \[[A-Z]:\\\\lumbek\\\\([^]]+):([0-9]+)\] in lumbek .*/\1 \2/p" \
            <<<"$frames" | head -1 | tr '\\' /) || true
        if [ -z "${file:-}" ]; then
            echo "check_archive: no frame $function with a file and line of lumbek" >&2
            status=1
            continue
        fi
        lines="$(wc -l <"$root/$file" 2>/dev/null || echo 0)"
        [ "$line" -ge 1 ] && [ "$line" -le "$lines" ] ||
            { echo "check_archive: $function at $file:$line, not a line of the sources" >&2; status=1; }
        echo "check_archive: the debugger shows $function at $file:$line"
        # The README's example: the same file and line for that frame.
        grep -E "^    $function\+0x[0-9a-f]+\(\.\.\.\) \[" "$top/README.md" | head -1 |
            grep -qF "[\\lumbek\\${file//\//\\}:$line] in lumbek" ||
            { echo "check_archive: README.md's backtrace does not show $function at $file:$line" >&2; status=1; }
    done
    return $status
}
export -f run_on_display winpath check_backtrace
export root top work version
"$root/scripts/with-display.sh" bash -c run_on_display || fail "running the archive's programs"

if [ $failures -ne 0 ]; then
    echo "check_archive: $name: $failures failures" >&2
    exit 1
fi
echo "check_archive: $name: checksums, layout, notices, DLL, PDBs, header, import libraries, CMake package," \
    "demo host, small host, sample host and backtrace all as expected"

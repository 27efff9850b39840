# Cross-compiling for 64-bit Windows with Debian's clang and lld 16 on the
# mingw-w64 GCC runtime (its headers, libstdc++ and libgcc), with CodeView
# debug information, and a PDB beside each released program and DLL, which
# Windows debuggers read. The release is built with this toolchain.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
# Version 16: it can leave the compile command line out of the debug
# records (below), which 14 cannot.
set(CMAKE_C_COMPILER   clang-16)
set(CMAKE_CXX_COMPILER clang++-16)
set(CMAKE_C_COMPILER_TARGET   ${TOOLCHAIN_PREFIX})
set(CMAKE_CXX_COMPILER_TARGET ${TOOLCHAIN_PREFIX})
set(CMAKE_RC_COMPILER  llvm-windres-16)

set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# clang does not find Debian's GCC runtime by itself: its folders are named
# "12-posix" and "12-win32", not a bare version. Every target is built on the
# Win32 model's runtime (cmake/thread_model.cmake), without the POSIX
# model's threads library. Without the C++ include folders <string> is
# missing.
file(GLOB runtime LIST_DIRECTORIES true /usr/lib/gcc/${TOOLCHAIN_PREFIX}/*-win32)
list(SORT runtime COMPARE NATURAL ORDER DESCENDING)
if(NOT runtime)
  message(FATAL_ERROR "No Win32 thread model of mingw-w64's GCC runtime (scripts/install-deps.sh)")
endif()
list(GET runtime 0 runtime)
set(LUMBEK_WIN32_THREADS_COMPILE_OPTIONS
    "$<$<COMPILE_LANGUAGE:CXX>:-isystem${runtime}/include/c++>"
    "$<$<COMPILE_LANGUAGE:CXX>:-isystem${runtime}/include/c++/${TOOLCHAIN_PREFIX}>")
set(LUMBEK_WIN32_THREADS_LINK_OPTIONS -L${runtime})
set(LUMBEK_WIN32_RUNTIME ${runtime})
# lld drops the unwind data of the C++ runtime's template functions, whose
# COMDAT sections lack a definition symbol in Debian's archives: the build
# links copies of these archives that have one
# (cmake/runtime_unwind_sections.cmake). The others have none to repair.
set(LUMBEK_REPAIRED_RUNTIME_ARCHIVES libstdc++.a libsupc++.a libstdc++fs.a)
# The runtime comes with each target's options, so CMake's checks of the
# compilers cannot link a C++ program; they compile without linking.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# CodeView debug information, for compiling only (the project adds these
# options): in the flags they would reach the link line too, where clang
# warns that -gcodeview is unused.
set(LUMBEK_TOOLCHAIN_COMPILE_OPTIONS -g -gcodeview)
# The debug information names the build folder only as the compiler's
# working folder, and the sources relative to the source tree: every build
# folder then gives the same objects (the project adds the source map).
list(APPEND LUMBEK_TOOLCHAIN_COMPILE_OPTIONS -ffile-compilation-dir=.)
# Nor does it record the compile's command line, which holds the absolute
# paths of the checkout (the source, its include folders, the prefix map).
list(APPEND LUMBEK_TOOLCHAIN_COMPILE_OPTIONS -gno-codeview-command-line)

# lld takes symbols from an archive wherever it stands on the command line.
# clang 16 runs the lld first on PATH unless told its own; lld 14 rejects
# the -exclude-symbols directives that clang 16 writes.
set(lumbek_link_init "-fuse-ld=lld --ld-path=/usr/bin/ld.lld-16")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${lumbek_link_init}")
# GNU ld makes a DLL without entry point (a resource-only library) with
# "-e 0"; lld would look for a symbol named 0. Naming __ImageBase, at RVA 0,
# as its stand-in gives the same entry point 0. A DLL with a real entry point
# never refers to the name 0, so the alias does nothing there.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${lumbek_link_init} -Wl,-Xlink=-alternatename:0=__ImageBase")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${CMAKE_SHARED_LINKER_FLAGS_INIT}")

# What the project adds to the binaries it releases: a PDB beside NAME.dll
# or NAME.exe (--pdb= with no name), recorded in the debug directory by its
# file name alone (pdbaltpath), so that a debugger looks beside the binary
# and on its symbol path, not in this build tree. -Brepro makes the time
# stamp and the PDB's GUID hashes of the output, not the time of the link.
# Sources are compiled with names relative to the source tree, and the
# linker makes every relative name (sources, and the objects it links)
# absolute under /lumbek, not under the build folder: every build folder
# gives the same PDB, and a debugger shows \lumbek\framework\dialog.cpp.
set(LUMBEK_PDB_LINK_OPTIONS "-Wl,--pdb=" "-Wl,-Xlink=-pdbaltpath:%_PDB%" "-Wl,-Xlink=-Brepro"
    "-Wl,-Xlink=-pdbsourcepath:/lumbek")
# llvm-objcopy strips the runtime's DWARF and leaves the file header as lld
# wrote it; GNU strip would mark it "debugging information removed", and
# debuggers then ignore the PDB.
find_program(LUMBEK_STRIP NAMES llvm-objcopy-16 llvm-objcopy REQUIRED)

# Test programs run under Wine through a wrapper that uses the build's own prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/run.sh)

# Cross-compiling for 64-bit Windows with Debian's clang and lld on the
# mingw-w64 GCC runtime (its headers, libstdc++ and libgcc), with CodeView
# debug information, and a PDB beside each released program and DLL, which
# Windows debuggers read. The release is built with this toolchain.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET   ${TOOLCHAIN_PREFIX})
set(CMAKE_CXX_COMPILER_TARGET ${TOOLCHAIN_PREFIX})
set(CMAKE_RC_COMPILER  llvm-windres-14)

set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# clang does not find Debian's GCC runtime by itself: its folder is named
# "12-posix", not a bare version. Without the C++ include folders <string> is
# missing; without -lwinpthread the static libstdc++ lacks pthread_mutex_*.
file(GLOB LUMBEK_GCC_RUNTIME LIST_DIRECTORIES true /usr/lib/gcc/${TOOLCHAIN_PREFIX}/*-posix)
list(SORT LUMBEK_GCC_RUNTIME COMPARE NATURAL ORDER DESCENDING)
list(GET LUMBEK_GCC_RUNTIME 0 LUMBEK_GCC_RUNTIME)
set(CMAKE_CXX_FLAGS_INIT
    "-isystem ${LUMBEK_GCC_RUNTIME}/include/c++ -isystem ${LUMBEK_GCC_RUNTIME}/include/c++/${TOOLCHAIN_PREFIX}")
# CodeView debug information, for compiling only (the project adds these
# options): in the flags they would reach the link line too, where clang
# warns that -gcodeview is unused.
set(LUMBEK_TOOLCHAIN_COMPILE_OPTIONS -g -gcodeview)

# Both link flags come first on the command line; lld takes symbols from an
# archive wherever it stands.
set(lumbek_link_init "-fuse-ld=lld -L${LUMBEK_GCC_RUNTIME} -Wl,-Bstatic -lwinpthread")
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
# and on its symbol path, not in this build tree.
set(LUMBEK_PDB_LINK_OPTIONS "-Wl,--pdb=" "-Wl,-Xlink=-pdbaltpath:%_PDB%")

# Test programs run under Wine through a wrapper that uses the build's own prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/run.sh)

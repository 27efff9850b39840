# Cross-compiling for 64-bit Windows with Debian's mingw-w64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${TOOLCHAIN_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER  ${TOOLCHAIN_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Test programs run under Wine through a wrapper that uses the build's own prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/run.sh)

# The Win32 thread model, for every target (cmake/thread_model.cmake): the
# POSIX model's driver, which CMake's compiler checks run as it is, run from
# the Win32 model's folder (-B: its cc1plus, its libstdc++ headers and
# libraries), without the threads library (-no-pthread).
file(GLOB LUMBEK_GCC_WIN32_RUNTIME LIST_DIRECTORIES true /usr/lib/gcc/${TOOLCHAIN_PREFIX}/*-win32)
list(SORT LUMBEK_GCC_WIN32_RUNTIME COMPARE NATURAL ORDER DESCENDING)
if(NOT LUMBEK_GCC_WIN32_RUNTIME)
  message(FATAL_ERROR "No Win32 thread model of mingw-w64's GCC: install g++-mingw-w64-x86-64-win32 (scripts/install-deps.sh)")
endif()
list(GET LUMBEK_GCC_WIN32_RUNTIME 0 LUMBEK_GCC_WIN32_RUNTIME)
set(LUMBEK_WIN32_THREADS_COMPILE_OPTIONS -B${LUMBEK_GCC_WIN32_RUNTIME}/ -no-pthread)
set(LUMBEK_WIN32_THREADS_LINK_OPTIONS -B${LUMBEK_GCC_WIN32_RUNTIME}/ -no-pthread)

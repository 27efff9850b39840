# One thread model for the whole cross build. The plug-in runs inside a
# host's process: it must start no thread and register no process-wide
# handler there, and the POSIX model's runtime (winpthreads) registers a
# vectored exception handler as soon as it is linked. So every target is
# compiled and linked on the toolchain's Win32 thread model, without the
# threads runtime: lumbek.dll, and the same objects of framework, library,
# pictures, image and dialog in the white-box tests, the tools and the
# benchmark. Nothing is compiled twice, and no object compiled against one
# runtime's headers meets the other's runtime.
#
# GCC 12's Win32 model has no std::thread or std::mutex: the builder's
# workers (tools/picture_library/parallel_work_win32.cpp) and the tests'
# threads and lock (tests/support/win32_threads.h) are the system's own.
# The native build (cmake/native_build.cmake) keeps the host's threads.
#
# The toolchain file gives LUMBEK_WIN32_THREADS_{COMPILE,LINK}_OPTIONS.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${LUMBEK_WIN32_THREADS_COMPILE_OPTIONS}>")
add_link_options(${LUMBEK_WIN32_THREADS_LINK_OPTIONS})

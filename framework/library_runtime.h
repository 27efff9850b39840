#pragma once
// What the statically linked C++ runtime keeps for a library in its host's
// process, given back when the library is unloaded. Left to itself the
// runtime keeps, at every load, a TLS index and a semaphore for the
// exception state of threads (taken at the first exception thrown, through
// GCC's emulated TLS) and its emergency pool for exceptions thrown when no
// memory is left (73 KiB, taken at start-up); none of it is ever freed, and
// a host that loads the library again and again runs out of TLS indexes.
//
// Here each thread's exception state lives in a TLS index of the library's
// own: the C++ ABI's __cxa_get_globals, defined in library_runtime.cpp,
// takes the place of the runtime's. The library entry (dll_entry.cpp) calls
// these three; they belong to the library alone, never to a program.

#include <windows.h>

// Takes the index for the threads' exception state; FALSE fails the load.
BOOL AfxRuntimeAttach();
// Frees the calling thread's exception state, as the thread ends.
void AfxRuntimeThreadDetach();
// Frees every thread's exception state, the index and the emergency pool.
// Only when the library is unloaded while the process goes on, and only at
// the very end of the detach: no exception may be thrown in the library
// afterwards (see library_runtime.cpp).
void AfxRuntimeDetach();

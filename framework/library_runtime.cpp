#include "library_runtime.h"

#include <cxxabi.h>

#include <exception>
#include <new>

#include "thread_slot.h"

// The runtime's own: frees its emergency pool. Nothing in its headers declares it.
namespace __gnu_cxx {
void __freeres() noexcept;  // NOLINT(bugprone-reserved-identifier): the runtime's name
}

namespace __cxxabiv1 {
// A thread's exception state as the C++ ABI lays it out (libsupc++'s
// unwind-cxx.h on this target): the exceptions being handled, innermost
// first, and the count of those thrown and not yet caught.
struct __cxa_eh_globals {
    void* caughtExceptions;
    unsigned int uncaughtExceptions;
};
}  // namespace __cxxabiv1

namespace {

using ExceptionGlobals = __cxxabiv1::__cxa_eh_globals;

// One thread's state, in a list of every thread's, so that the detach can
// free the states of threads that are still running.
struct ThreadExceptionState {
    ExceptionGlobals globals{};
    ThreadExceptionState* pPrev = nullptr;
    ThreadExceptionState* pNext = nullptr;
};

CThreadSlot g_exceptionState;
SRWLOCK g_listLock = SRWLOCK_INIT;
ThreadExceptionState* g_pFirstState = nullptr;
// For the library's start-up and end while it has no index (none was left
// for it, and the attach then fails the load; or the detach has freed it):
// the system runs both with its loader lock held, one thread at a time.
ExceptionGlobals g_outsideLifetime{};

ThreadExceptionState* NewThreadState()
{
    void* pMemory = ::HeapAlloc(::GetProcessHeap(), 0, sizeof(ThreadExceptionState));
    if (pMemory == nullptr)
        return nullptr;
    auto* pState = new (pMemory) ThreadExceptionState;
    ::AcquireSRWLockExclusive(&g_listLock);
    pState->pNext = g_pFirstState;
    if (g_pFirstState != nullptr)
        g_pFirstState->pPrev = pState;
    g_pFirstState = pState;
    ::ReleaseSRWLockExclusive(&g_listLock);
    return pState;
}

void DeleteThreadState(ThreadExceptionState* pState)
{
    ::AcquireSRWLockExclusive(&g_listLock);
    if (pState->pPrev != nullptr)
        pState->pPrev->pNext = pState->pNext;
    else
        g_pFirstState = pState->pNext;
    if (pState->pNext != nullptr)
        pState->pNext->pPrev = pState->pPrev;
    ::ReleaseSRWLockExclusive(&g_listLock);
    ::HeapFree(::GetProcessHeap(), 0, pState);
}

}  // namespace

namespace __cxxabiv1 {

// The runtime's throw, catch and rethrow ask for the calling thread's state
// here instead of in its emulated TLS. The state is made at a thread's first
// exception; no memory for it is as fatal as the runtime's own failure to
// make it.
extern "C" __cxa_eh_globals* __cxa_get_globals() noexcept
{
    if (g_exceptionState.Index() == TLS_OUT_OF_INDEXES)
        return &g_outsideLifetime;
    if (auto* pState = static_cast<ThreadExceptionState*>(g_exceptionState.Get()))
        return &pState->globals;
    ThreadExceptionState* pState = NewThreadState();
    if (pState == nullptr || !g_exceptionState.Set(pState))
        std::terminate();
    return &pState->globals;
}

extern "C" __cxa_eh_globals* __cxa_get_globals_fast() noexcept
{
    return __cxa_get_globals();
}

}  // namespace __cxxabiv1

BOOL AfxRuntimeAttach()
{
    return g_exceptionState.Index() != TLS_OUT_OF_INDEXES;
}

void AfxRuntimeThreadDetach()
{
    if (auto* pState = static_cast<ThreadExceptionState*>(g_exceptionState.Get())) {
        g_exceptionState.Set(nullptr);
        DeleteThreadState(pState);
    }
}

void AfxRuntimeDetach()
{
    g_exceptionState.Free();
    // No thread runs the library's code now: the host is unloading it.
    while (g_pFirstState != nullptr)
        DeleteThreadState(g_pFirstState);
    // The pool is the runtime's reserve for exceptions thrown when malloc
    // fails. __freeres frees it but leaves the pool's list of free blocks
    // pointing into it, so a later exception thrown without memory would be
    // given freed memory: it must be the last thing the library does. After
    // the detach only static destructors run, and they throw nothing.
    __gnu_cxx::__freeres();
}

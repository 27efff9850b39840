#include "tools/picture_library/parallel_work.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

// The Windows program is built on the toolchain's Win32 thread model, which
// has no std::thread in GCC 12: the same work on the system's threads and
// lock (parallel_work_posix.cpp is the native program's).

namespace picture_library {

namespace {

constexpr DWORD kProgressEveryMs = 20;

struct SharedWork {
    size_t n;
    bool bStopAtFailure;
    const std::function<bool(size_t)>* pWork;
    ProgressLine* pProgress;
    std::atomic<size_t> nNext{0};
    std::atomic<bool> bStop{false};
    SRWLOCK finishing = SRWLOCK_INIT;
    CONDITION_VARIABLE finished = CONDITION_VARIABLE_INIT;
    unsigned nFinished = 0;
};

// An i once handed out is always done: so all below a failure are. No
// exception may leave a thread's start routine.
DWORD WINAPI Worker(void* pParameter)
{
    SharedWork& shared = *static_cast<SharedWork*>(pParameter);
    try {
        while (!shared.bStop) {
            const size_t i = shared.nNext++;
            if (i >= shared.n)
                break;
            if (!(*shared.pWork)(i) && shared.bStopAtFailure)
                shared.bStop = true;
            shared.pProgress->Advance();
        }
    } catch (...) {
        std::fputs("lumbek-pictures: a worker thread failed unexpectedly\n", stderr);
        std::abort();
    }
    AcquireSRWLockExclusive(&shared.finishing);
    ++shared.nFinished;
    ReleaseSRWLockExclusive(&shared.finishing);
    WakeConditionVariable(&shared.finished);
    return 0;
}

}  // namespace

void RunInParallel(size_t n, unsigned nThreads, bool bStopAtFailure, const std::function<bool(size_t)>& work,
                   ProgressLine* pProgress)
{
    SharedWork shared;
    shared.n = n;
    shared.bStopAtFailure = bStopAtFailure;
    shared.pWork = &work;
    shared.pProgress = pProgress;
    nThreads = static_cast<unsigned>(std::max<size_t>(1, std::min<size_t>(nThreads, n)));
    std::vector<HANDLE> threads;
    for (unsigned t = 0; t < nThreads; ++t) {
        const HANDLE hThread = CreateThread(nullptr, 0, &Worker, &shared, 0, nullptr);
        if (hThread != nullptr) {
            threads.push_back(hThread);
            continue;
        }
        if (threads.empty()) {
            // Not even one: the work on this thread, as one worker.
            Worker(&shared);
            return;
        }
        break;
    }
    const unsigned nStarted = static_cast<unsigned>(threads.size());
    // The progress meanwhile; woken as the last worker ends, not at the
    // next turn of the clock.
    AcquireSRWLockExclusive(&shared.finishing);
    while (shared.nFinished != nStarted) {
        SleepConditionVariableSRW(&shared.finished, &shared.finishing, kProgressEveryMs, 0);
        if (shared.nFinished == nStarted)
            break;
        ReleaseSRWLockExclusive(&shared.finishing);
        pProgress->ShowIfDue();
        AcquireSRWLockExclusive(&shared.finishing);
    }
    ReleaseSRWLockExclusive(&shared.finishing);
    for (HANDLE hThread : threads) {
        WaitForSingleObject(hThread, INFINITE);
        CloseHandle(hThread);
    }
}

}  // namespace picture_library

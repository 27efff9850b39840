#include "tests/support/win32_threads.h"

#include <cstdio>
#include <cstdlib>

namespace test_support {

WorkerThread::WorkerThread(std::function<void()> work) : m_work(std::move(work))
{
    m_hThread = ::CreateThread(nullptr, 0, &WorkerThread::Run, this, 0, nullptr);
    if (m_hThread == nullptr) {
        std::fprintf(stderr, "WorkerThread: CreateThread failed (error %lu)\n", ::GetLastError());
        std::abort();
    }
}

void WorkerThread::Join()
{
    if (m_hThread == nullptr)
        return;
    ::WaitForSingleObject(m_hThread, INFINITE);
    ::CloseHandle(m_hThread);
    m_hThread = nullptr;
}

DWORD WINAPI WorkerThread::Run(void* pParameter)
{
    // No exception may leave a thread's start routine.
    try {
        static_cast<WorkerThread*>(pParameter)->m_work();
    } catch (...) {
        std::fprintf(stderr, "WorkerThread: the thread's function threw\n");
        std::abort();
    }
    return 0;
}

}  // namespace test_support

#pragma once
// Threads and a lock for the test programs, on the system's own calls: the
// programs are built on the toolchain's Win32 thread model, like the plug-in
// whose objects they link, and GCC 12 has neither std::thread nor std::mutex
// there.

#include <windows.h>

#include <functional>
#include <utility>

namespace test_support {

// Runs a function on a thread of its own from construction; the destructor
// waits for it to end. A function that throws ends the program, as it would
// on a std::thread.
class WorkerThread {
public:
    explicit WorkerThread(std::function<void()> work);
    ~WorkerThread() { Join(); }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Waits for the function to return (at once when it has, or never ran).
    void Join();

private:
    static DWORD WINAPI Run(void* pParameter);

    std::function<void()> m_work;
    HANDLE m_hThread = nullptr;
};

// A lock (a slim reader/writer lock, taken exclusively).
class Lock {
public:
    Lock() = default;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    void Acquire() { ::AcquireSRWLockExclusive(&m_lock); }
    void Release() { ::ReleaseSRWLockExclusive(&m_lock); }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
};

// Holds a lock for its scope.
class Locked {
public:
    explicit Locked(Lock& lock) : m_lock(lock) { m_lock.Acquire(); }
    ~Locked() { m_lock.Release(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    Lock& m_lock;
};

}  // namespace test_support

#pragma once
// gtest's one use of std::mutex and std::condition_variable, which GCC 12's
// Win32 thread model lacks: its Notification (a flag that threads wait for,
// used by gtest's own thread tests), here a polled atomic flag. Included
// ahead of everything in gtest and in every program that uses it
// (tests/CMakeLists.txt), so that all of them see this one definition;
// gtest's own locks are the system's already. Without <windows.h>, whose
// macros the portable tests must not see.

#include <atomic>
#include <chrono>
#include <thread>

namespace testing {
namespace internal {

class Notification {
public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { m_bNotified = true; }

    void WaitForNotification()
    {
        while (!m_bNotified)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    std::atomic<bool> m_bNotified{false};
};

}  // namespace internal
}  // namespace testing

#define GTEST_HAS_NOTIFICATION_ 1

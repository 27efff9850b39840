#pragma once
// A thread-local storage index that its owner gives back: what a library
// keeps for each thread lives in one, taken when the library is attached and
// freed when it is detached, so that loading and unloading a library again
// and again takes no index from the host's process. (The compiler's
// thread_local is no such thing in every toolchain: GCC's emulated TLS takes
// an index at each load and never frees it.)
//
// A CThreadSlot is constant-initialised, so it works before any constructor
// of its module has run and after every destructor. A program that never
// takes it explicitly gets it at first use.

#include <windows.h>

#include <atomic>

class CThreadSlot {
public:
    constexpr CThreadSlot() = default;
    CThreadSlot(const CThreadSlot&) = delete;
    CThreadSlot& operator=(const CThreadSlot&) = delete;

    // The index, taken at the first call from any thread; TLS_OUT_OF_INDEXES
    // when the process has none left or the slot has been given back.
    [[nodiscard]] DWORD Index() noexcept;
    // This thread's value: null when none was set, or without an index.
    // Leaves the thread's last error as it was.
    [[nodiscard]] void* Get() noexcept;
    // False when there is no index to keep it in.
    bool Set(void* pValue) noexcept;
    // Frees the index; the values of every thread go with it. For good: later
    // calls get no index.
    void Free() noexcept;

private:
    static constexpr DWORD kNotTaken = TLS_OUT_OF_INDEXES - 1;
    std::atomic<DWORD> m_nIndex{kNotTaken};
};

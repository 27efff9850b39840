// The thread-local storage index that a library frees at its unload: each
// thread keeps its own value in it while others set theirs, freeing it gives
// the index back to the process, and reading it leaves the caller's last
// error alone (TlsGetValue itself clears it).

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "framework/module_state.h"
#include "framework/thread_slot.h"

namespace {

long long FreeTlsIndexes()
{
    std::vector<DWORD> taken;
    for (DWORD nIndex = ::TlsAlloc(); nIndex != TLS_OUT_OF_INDEXES; nIndex = ::TlsAlloc())
        taken.push_back(nIndex);
    for (const DWORD nIndex : taken)
        ::TlsFree(nIndex);
    return static_cast<long long>(taken.size());
}

// Two threads in step: each sets its own value, then both read theirs back
// while the other's is set.
struct TwoThreads {
    CThreadSlot* pSlot;
    HANDLE hOtherHasSet;
    HANDLE hMainHasRead;
    void* pSeenBeforeSet = reinterpret_cast<void*>(1);
    void* pSeenAfterMainRead = nullptr;
};

DWORD WINAPI OtherThread(void* pParameter)
{
    auto& shared = *static_cast<TwoThreads*>(pParameter);
    shared.pSeenBeforeSet = shared.pSlot->Get();
    shared.pSlot->Set(&shared.hOtherHasSet);
    ::SetEvent(shared.hOtherHasSet);
    ::WaitForSingleObject(shared.hMainHasRead, INFINITE);
    shared.pSeenAfterMainRead = shared.pSlot->Get();
    return 0;
}

TEST(ThreadSlot, EachThreadKeepsItsOwnValueWhileTheOthersHoldTheirs)
{
    CThreadSlot slot;
    int nMine = 0;
    ASSERT_TRUE(slot.Set(&nMine));
    TwoThreads shared{&slot, ::CreateEventW(nullptr, TRUE, FALSE, nullptr),
                      ::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE hThread = ::CreateThread(nullptr, 0, &OtherThread, &shared, 0, nullptr);
    ASSERT_NE(hThread, nullptr);
    ::WaitForSingleObject(shared.hOtherHasSet, INFINITE);
    EXPECT_EQ(slot.Get(), &nMine) << "the other thread's value reached this one";
    ::SetEvent(shared.hMainHasRead);
    ::WaitForSingleObject(hThread, INFINITE);
    ::CloseHandle(hThread);
    ::CloseHandle(shared.hOtherHasSet);
    ::CloseHandle(shared.hMainHasRead);
    EXPECT_EQ(shared.pSeenBeforeSet, nullptr) << "a new thread starts without a value";
    EXPECT_EQ(shared.pSeenAfterMainRead, &shared.hOtherHasSet);
    slot.Free();
}

TEST(ThreadSlot, FreeingGivesTheIndexBackForGood)
{
    const long long nFreeBefore = FreeTlsIndexes();
    {
        CThreadSlot slot;
        ASSERT_NE(slot.Index(), TLS_OUT_OF_INDEXES);
        int nValue = 0;
        ASSERT_TRUE(slot.Set(&nValue));
        EXPECT_EQ(FreeTlsIndexes(), nFreeBefore - 1);
        slot.Free();
        EXPECT_EQ(FreeTlsIndexes(), nFreeBefore);
        // Freed is freed: no second index is taken behind the owner's back.
        EXPECT_EQ(slot.Index(), TLS_OUT_OF_INDEXES);
        EXPECT_EQ(slot.Get(), nullptr);
        EXPECT_FALSE(slot.Set(&nValue));
        EXPECT_EQ(FreeTlsIndexes(), nFreeBefore);
    }
    EXPECT_EQ(FreeTlsIndexes(), nFreeBefore);
}

TEST(ThreadSlot, ReadingKeepsTheCallersLastError)
{
    CThreadSlot slot;
    int nValue = 0;
    ASSERT_TRUE(slot.Set(&nValue));
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(slot.Get(), &nValue);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // The framework's own reads go through it: a resource lookup between a
    // failed call and its GetLastError keeps the error.
    ::SetLastError(ERROR_ACCESS_DENIED);
    (void)AfxGetResourceHandle();
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    slot.Free();
}

}  // namespace

// The one owner of kernel handles, menus and COM references, for every kind
// the product closes: it closes exactly once, when it goes, when it is reset,
// when a move replaces what it held or when a call is given its place to
// write a new one, and never what it gave up or never held.

#include <gtest/gtest.h>

#include <objbase.h>

#include <cstdint>
#include <new>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/movable_block.h"
#include "framework/scoped_handle.h"

namespace {

// Runs one set of ownership tests over several kinds of handle. Each kind pairs an owner type with
// static functions that open a handle, fail to open one, and ask the system itself whether a raw
// handle still lives. A test keeps the raw value beside the owner, lets the owner move, release,
// reset or go, and then queries the raw value. The queries therefore also run on handles already
// closed and must answer false for those.
std::wstring ThisProgram()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// Passing 0 as the unique number makes the system create the file, not just name it. Callers must
// be ready to overwrite an existing file, and its deletion is left to them.
std::wstring TempFile()
{
    wchar_t folder[MAX_PATH] = {};
    wchar_t path[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    ::GetTempFileNameW(folder, L"sh", 0, path);
    return path;
}

// The query fails for a closed handle. The system may hand out a closed value again, so the answer
// only means something if no other handle was opened in between.
bool IsOpenKernelHandle(HANDLE hHandle)
{
    DWORD nFlags = 0;
    return ::GetHandleInformation(hHandle, &nFlags) != FALSE;
}

bool IsMapped(const void* pAddress)
{
    MEMORY_BASIC_INFORMATION region{};
    // VirtualQuery also succeeds on free address space, so success alone does not prove a mapping;
    // the state must be checked too.
    return ::VirtualQuery(pAddress, &region, sizeof(region)) == sizeof(region) && region.State != MEM_FREE;
}

// One kind a row: how to open one, how to fail to open one, and whether one
// is still open.
// Copies of this program, each a module of its own when mapped as data
// (the program itself is mapped already); deleted when the tests end.
class ProgramCopies {
public:
    // Windows will not delete a file that is still mapped, so the modules must be unloaded before
    // this runs.
    ~ProgramCopies()
    {
        for (const std::wstring& path : m_paths)
            ::DeleteFileW(path.c_str());
    }
    // The pointer leads into the stored string. Use it before the next call, since a growing
    // vector may move its strings.
    const wchar_t* Make()
    {
        m_paths.push_back(TempFile());
        ::CopyFileW(ThisProgram().c_str(), m_paths.back().c_str(), FALSE);
        return m_paths.back().c_str();
    }

private:
    std::vector<std::wstring> m_paths;
};

struct ModuleKind {
    using Owner = CScopedModule;
    static HMODULE Open()
    {
        // Static, so the files outlast every single test. Each call maps a fresh copy, which gives
        // the move test the two different handles it asserts.
        static ProgramCopies copies;
        return ::LoadLibraryExW(copies.Make(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    }
    static HMODULE FailToOpen() { return ::LoadLibraryExW(L"no-such-library.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE); }
    // A module mapped as data: its handle is the mapping with low bits set.
    static bool IsOpen(HMODULE hModule)
    {
        // Clearing the two low bits gives back the mapping's base: 0x10002 becomes 0x10000.
        return IsMapped(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(hModule) & ~std::uintptr_t{3}));
    }
};

struct FileKind {
    using Owner = CScopedFile;
    static HANDLE Open()
    {
        // CREATE_ALWAYS is needed because TempFile has already created the file; closing the
        // handle then deletes it.
        return ::CreateFileW(TempFile().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE,
                             nullptr);
    }
    static HANDLE FailToOpen()
    {
        // A failed CreateFileW returns INVALID_HANDLE_VALUE, not null, so the owner has to treat
        // that value as empty.
        return ::CreateFileW(L"C:\\no-such-folder\\x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    static bool IsOpen(HANDLE hFile) { return IsOpenKernelHandle(hFile); }
};

struct FindKind {
    using Owner = CScopedFind;
    static HANDLE Open()
    {
        WIN32_FIND_DATAW found{};
        return ::FindFirstFileW(L"C:\\windows\\system32\\*.dll", &found);
    }
    static HANDLE FailToOpen()
    {
        WIN32_FIND_DATAW found{};
        return ::FindFirstFileW(L"C:\\no-such-folder\\*", &found);
    }
    // The folder holds many libraries: an open search always finds a next one.
    static bool IsOpen(HANDLE hFind)
    {
        WIN32_FIND_DATAW found{};
        // A search handle is not a kernel handle, so GetHandleInformation cannot judge it. Each
        // check moves the search on by one entry.
        return ::FindNextFileW(hFind, &found) != FALSE;
    }
};

struct KernelObjectKind {
    using Owner = CScopedKernelObject;
    static HANDLE Open() { return ::CreateEventW(nullptr, TRUE, FALSE, nullptr); }
    // Failure gives null here, unlike the file and search kinds.
    static HANDLE FailToOpen() { return ::OpenEventW(EVENT_ALL_ACCESS, FALSE, L"no-such-event-of-these-tests"); }
    static bool IsOpen(HANDLE hEvent) { return IsOpenKernelHandle(hEvent); }
};

bool IsLiveBlock(HGLOBAL hBlock, UINT nLocks)
{
    const UINT nFlags = ::GlobalFlags(hBlock);
    // The lock count sits in the low bits of the flags. A block with a different count than asked
    // for is reported as not live, even if it is still allocated.
    return nFlags != GMEM_INVALID_HANDLE && (nFlags & GMEM_LOCKCOUNT) == nLocks;
}

struct MovableBlockKind {
    using Owner = CScopedMovableBlock;
    static HGLOBAL Open() { return ::GlobalAlloc(GMEM_MOVEABLE, 64); }
    // A size just short of the whole address space cannot be allocated, so the call returns null.
    static HGLOBAL FailToOpen() { return ::GlobalAlloc(GMEM_MOVEABLE, ~SIZE_T{0} - 4096); }
    static bool IsOpen(HGLOBAL hBlock) { return IsLiveBlock(hBlock, 0); }
};

struct LockedMovableBlockKind {
    using Owner = CScopedLockedMovableBlock;
    static HGLOBAL Open()
    {
        HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE, 64);
        // The owner receives the block with one lock held, which is why IsOpen below expects a
        // count of 1.
        if (hBlock != nullptr)
            ::GlobalLock(hBlock);
        return hBlock;
    }
    static HGLOBAL FailToOpen() { return ::GlobalAlloc(GMEM_MOVEABLE, ~SIZE_T{0} - 4096); }
    static bool IsOpen(HGLOBAL hBlock) { return IsLiveBlock(hBlock, 1); }
};

struct MappedViewKind {
    using Owner = CScopedMappedView;
    // The view keeps its mapping object alive; the object's handle goes at once.
    static const void* Open()
    {
        HANDLE hMapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 65536, nullptr);
        if (hMapping == nullptr)
            return nullptr;
        // A length of 0 maps the whole object, here all 65536 bytes.
        const void* pView = ::MapViewOfFile(hMapping, FILE_MAP_READ, 0, 0, 0);
        ::CloseHandle(hMapping);
        return pView;
    }
    static const void* FailToOpen() { return ::MapViewOfFile(nullptr, FILE_MAP_READ, 0, 0, 0); }
    static bool IsOpen(const void* pView) { return IsMapped(pView); }
};

struct MenuKind {
    using Owner = CScopedMenu;
    static HMENU Open() { return ::CreatePopupMenu(); }
    static HMENU FailToOpen() { return ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(59999)); }
    static bool IsOpen(HMENU hMenu) { return ::IsMenu(hMenu) != FALSE; }
};

// A COM object that says whether it still lives: it leaves the set of live
// objects with its last reference.
class CountedObject : public IUnknown {
public:
    static std::set<const void*>& Live()
    {
        static std::set<const void*> live;
        return live;
    }
    CountedObject() { Live().insert(this); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppObject) override
    {
        if (iid != IID_IUnknown) {
            *ppObject = nullptr;
            return E_NOINTERFACE;
        }
        *ppObject = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nReferences; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG nLeft = --m_nReferences;
        if (nLeft == 0) {
            Live().erase(this);
            delete this;
        }
        return nLeft;
    }

private:
    virtual ~CountedObject() = default;
    ULONG m_nReferences = 1;
};

struct ComReferenceKind {
    using Owner = CScopedComPtr<IUnknown>;
    static IUnknown* Open() { return new CountedObject(); }
    // No class has the null id, and the thread has no apartment besides.
    static IUnknown* FailToOpen()
    {
        IUnknown* pObject = nullptr;
        static_cast<void>(::CoCreateInstance(GUID_NULL, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                             reinterpret_cast<void**>(&pObject)));
        return pObject;
    }
    static bool IsOpen(IUnknown* pObject) { return CountedObject::Live().count(pObject) != 0; }
};

template <class Kind>
class ScopedHandle : public ::testing::Test {};

using Kinds = ::testing::Types<ModuleKind, FileKind, FindKind, KernelObjectKind, MovableBlockKind,
                               LockedMovableBlockKind, MappedViewKind, MenuKind, ComReferenceKind>;
class KindNames {
public:
    template <class Kind>
    static std::string GetName(int)
    {
        if (std::is_same_v<Kind, ModuleKind>)
            return "module";
        if (std::is_same_v<Kind, FileKind>)
            return "file";
        if (std::is_same_v<Kind, FindKind>)
            return "find";
        if (std::is_same_v<Kind, KernelObjectKind>)
            return "kernel_object";
        if (std::is_same_v<Kind, MovableBlockKind>)
            return "movable_block";
        if (std::is_same_v<Kind, LockedMovableBlockKind>)
            return "locked_movable_block";
        if (std::is_same_v<Kind, MenuKind>)
            return "menu";
        if (std::is_same_v<Kind, ComReferenceKind>)
            return "com_reference";
        return "mapped_view";
    }
};
TYPED_TEST_SUITE(ScopedHandle, Kinds, KindNames);

TYPED_TEST(ScopedHandle, ClosesWhatItHoldsWhenItGoes)
{
    using Owner = typename TypeParam::Owner;
    const auto hHandle = TypeParam::Open();
    {
        const Owner owner(hHandle);
        ASSERT_TRUE(owner.IsValid());
        EXPECT_EQ(owner.Get(), hHandle);
        EXPECT_TRUE(TypeParam::IsOpen(hHandle));
    }
    EXPECT_FALSE(TypeParam::IsOpen(hHandle));
}

TYPED_TEST(ScopedHandle, AMoveHandsOverAndReplacingClosesWhatWasHeld)
{
    using Owner = typename TypeParam::Owner;
    const auto hFirst = TypeParam::Open();
    const auto hSecond = TypeParam::Open();
    // With equal handles, the later checks could not tell the replaced one from the one kept.
    ASSERT_NE(hFirst, hSecond);
    {
        Owner first(hFirst);
        Owner moved(std::move(first));
        EXPECT_FALSE(first.IsValid());  // the moved-from state is the point
        EXPECT_EQ(moved.Get(), hFirst);
        EXPECT_TRUE(TypeParam::IsOpen(hFirst));

        Owner second(hSecond);
        // hFirst has now passed from first through moved to second. Only second may close it at
        // the end of the block; the two emptied owners must leave it alone.
        second = std::move(moved);
        EXPECT_FALSE(TypeParam::IsOpen(hSecond)) << "the replaced handle stays open";
        EXPECT_TRUE(TypeParam::IsOpen(hFirst));
        EXPECT_EQ(second.Get(), hFirst);
    }
    EXPECT_FALSE(TypeParam::IsOpen(hFirst));
}

TYPED_TEST(ScopedHandle, ReleaseGivesUpAndResetCloses)
{
    using Owner = typename TypeParam::Owner;
    const auto hHandle = TypeParam::Open();
    {
        Owner owner(hHandle);
        EXPECT_EQ(owner.Release(), hHandle);
        EXPECT_FALSE(owner.IsValid());
    }
    EXPECT_TRUE(TypeParam::IsOpen(hHandle)) << "closed after Release";

    // After Release nobody owns the handle, so a new owner takes it up for the Reset checks and it
    // does not leak.
    Owner owner(hHandle);
    // Closing before comparing would leave the owner holding a dead handle.
    owner.Reset(hHandle);  // the handle it holds: kept
    EXPECT_TRUE(TypeParam::IsOpen(hHandle));
    owner.Reset();
    EXPECT_FALSE(owner.IsValid());
    EXPECT_FALSE(TypeParam::IsOpen(hHandle));
}

TYPED_TEST(ScopedHandle, CloseReportsTheSystemsAnswerAndEmptiesTheOwner)
{
    using Owner = typename TypeParam::Owner;
    const auto hHandle = TypeParam::Open();
    Owner owner(hHandle);
    EXPECT_TRUE(owner.Close());
    EXPECT_FALSE(owner.IsValid());
    EXPECT_FALSE(TypeParam::IsOpen(hHandle));
    EXPECT_TRUE(owner.Close()) << "nothing held counts as closed";
}

TYPED_TEST(ScopedHandle, PutClosesWhatWasHeldAndTakesWhatTheCallWrites)
{
    using Owner = typename TypeParam::Owner;
    const auto hFirst = TypeParam::Open();
    Owner owner(hFirst);
    auto* pPlace = owner.Put();
    EXPECT_FALSE(TypeParam::IsOpen(hFirst)) << "the handle held before stays open";
    EXPECT_FALSE(owner.IsValid());
    const auto hSecond = TypeParam::Open();
    *pPlace = hSecond;  // as a call's out parameter
    EXPECT_EQ(owner.Get(), hSecond);
    owner.Reset();
    EXPECT_FALSE(TypeParam::IsOpen(hSecond));
}

TYPED_TEST(ScopedHandle, WhatAFailedOpenGivesIsEmpty)
{
    using Owner = typename TypeParam::Owner;
    const Owner failed(TypeParam::FailToOpen());
    EXPECT_FALSE(failed.IsValid());
    const Owner empty;
    EXPECT_FALSE(empty.IsValid());
    // Whether the failed call gave null or INVALID_HANDLE_VALUE, the owner must hold the same
    // empty value as a default-constructed one.
    EXPECT_EQ(empty.Get(), failed.Get());
}

// A lock of a block it does not own: the block locked while it lives, then
// unlocked on every way out, and still its owner's.
TEST(MovableBlockLock, LocksForItsLifetimeAndLeavesTheBlockToItsOwner)
{
    CScopedMovableBlock block(::GlobalAlloc(GMEM_MOVEABLE, 64));
    ASSERT_TRUE(block.IsValid());
    bool bThrown = false;
    try {
        const CMovableBlockLock lock(block.Get());
        ASSERT_NE(lock.Bytes(), nullptr);
        EXPECT_EQ(lock.Bytes(), ::GlobalLock(block.Get())) << "the block's own bytes";
        ::GlobalUnlock(block.Get());
        EXPECT_TRUE(IsLiveBlock(block.Get(), 1));
        throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
        bThrown = true;
    }
    EXPECT_TRUE(bThrown);
    EXPECT_TRUE(IsLiveBlock(block.Get(), 0)) << "still locked after an exception";
    const CMovableBlockLock none(nullptr);
    EXPECT_EQ(none.Bytes(), nullptr);
}

}  // namespace

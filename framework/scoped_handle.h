#pragma once
// One owner for the kernel's handles: CScopedHandle holds one handle and
// closes it in its destructor through its close policy. It cannot be
// copied, it can be moved, and Release gives the handle up unclosed.
//
// A policy names the handle type, the value that means "none" (null, or
// INVALID_HANDLE_VALUE where the platform returns that on failure) and the
// call that closes it, true when it did. A new kind is one policy and one alias line below.
// COM interfaces are a kind too: their owner releases them.

#include <windows.h>

#include <utility>

template <class Policy>
class CScopedHandle {
public:
    using Handle = typename Policy::Handle;

    CScopedHandle() = default;
    explicit CScopedHandle(Handle hHandle) noexcept : m_hHandle(hHandle) {}
    ~CScopedHandle() { Reset(); }
    CScopedHandle(const CScopedHandle&) = delete;
    CScopedHandle& operator=(const CScopedHandle&) = delete;
    CScopedHandle(CScopedHandle&& other) noexcept : m_hHandle(other.Release()) {}
    CScopedHandle& operator=(CScopedHandle&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }

    [[nodiscard]] Handle Get() const { return m_hHandle; }
    // The place where a call that gives a new handle writes it (an out
    // parameter); what was held is closed first.
    [[nodiscard]] Handle* Put() noexcept
    {
        Reset();
        return &m_hHandle;
    }
    [[nodiscard]] bool IsValid() const { return m_hHandle != Policy::Empty(); }

    // The handle, no longer owned: the caller, or whom it hands it to, closes it.
    [[nodiscard]] Handle Release() noexcept { return std::exchange(m_hHandle, Policy::Empty()); }

    // Closes what is held now and tells whether the system did: for a file
    // written, a failed close can mean data that never reached the disk.
    // Nothing held counts as closed.
    [[nodiscard]] bool Close() noexcept
    {
        const Handle hOld = Release();
        return hOld == Policy::Empty() || Policy::Close(hOld);
    }

    // Closes what is held, then holds hHandle. Given the handle it already
    // holds, it keeps it open.
    void Reset(Handle hHandle = Policy::Empty()) noexcept
    {
        const Handle hOld = std::exchange(m_hHandle, hHandle);
        if (hOld != Policy::Empty() && hOld != hHandle)
            static_cast<void>(Policy::Close(hOld));
    }

private:
    Handle m_hHandle = Policy::Empty();
};

namespace close_policy {

struct Module {
    using Handle = HMODULE;
    static Handle Empty() { return nullptr; }
    static bool Close(Handle hModule) { return ::FreeLibrary(hModule) != FALSE; }
};

struct File {
    using Handle = HANDLE;
    static Handle Empty() { return INVALID_HANDLE_VALUE; }
    static bool Close(Handle hFile) { return ::CloseHandle(hFile) != FALSE; }
};

struct Find {
    using Handle = HANDLE;
    static Handle Empty() { return INVALID_HANDLE_VALUE; }
    static bool Close(Handle hFind) { return ::FindClose(hFind) != FALSE; }
};

// Events, threads and other kernel objects, which are null when creating fails.
struct KernelObject {
    using Handle = HANDLE;
    static Handle Empty() { return nullptr; }
    static bool Close(Handle hObject) { return ::CloseHandle(hObject) != FALSE; }
};

struct MovableBlock {
    using Handle = HGLOBAL;
    static Handle Empty() { return nullptr; }
    static bool Close(Handle hBlock) { return ::GlobalFree(hBlock) == nullptr; }
};

// A block locked once by its owner: unlocked, then freed.
struct LockedMovableBlock {
    using Handle = HGLOBAL;
    static Handle Empty() { return nullptr; }
    static bool Close(Handle hBlock)
    {
        ::GlobalUnlock(hBlock);
        return ::GlobalFree(hBlock) == nullptr;
    }
};

struct MappedView {
    using Handle = const void*;
    static Handle Empty() { return nullptr; }
    static bool Close(Handle pView) { return ::UnmapViewOfFile(pView) != FALSE; }
};

struct Menu {
    using Handle = HMENU;
    static Handle Empty() { return nullptr; }
    static bool Close(Handle hMenu) { return ::DestroyMenu(hMenu) != FALSE; }
};

struct RegistryKey {
    using Handle = HKEY;
    static Handle Empty() { return nullptr; }
    static bool Close(Handle hKey) { return ::RegCloseKey(hKey) == ERROR_SUCCESS; }
};

// A reference to a COM object: released, which deletes the object with its
// last reference.
template <class Interface>
struct ComReference {
    using Handle = Interface*;
    static Handle Empty() { return nullptr; }
    static bool Close(Handle pInterface)
    {
        pInterface->Release();
        return true;
    }
};

}  // namespace close_policy

using CScopedModule = CScopedHandle<close_policy::Module>;                          // LoadLibrary(Ex)W
using CScopedFile = CScopedHandle<close_policy::File>;                              // CreateFileW
using CScopedFind = CScopedHandle<close_policy::Find>;                              // FindFirstFileW
using CScopedKernelObject = CScopedHandle<close_policy::KernelObject>;              // CreateEventW, CreateThread
using CScopedMovableBlock = CScopedHandle<close_policy::MovableBlock>;              // GlobalAlloc
using CScopedLockedMovableBlock = CScopedHandle<close_policy::LockedMovableBlock>;  // GlobalAlloc + GlobalLock
using CScopedMappedView = CScopedHandle<close_policy::MappedView>;                  // MapViewOfFile
using CScopedMenu = CScopedHandle<close_policy::Menu>;                              // CreatePopupMenu
using CScopedRegistryKey = CScopedHandle<close_policy::RegistryKey>;                // RegOpenKeyExW, RegCreateKeyExW
template <class Interface>
using CScopedComPtr = CScopedHandle<close_policy::ComReference<Interface>>;  // an interface given by COM

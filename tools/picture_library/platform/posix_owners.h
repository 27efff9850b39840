#pragma once
// Owners of POSIX descriptors, as framework/scoped_handle.h owns the
// kernel's handles on Windows: one template over a close policy, one alias
// a kind. Not copyable, movable; Close tells whether the system closed it
// (for a file written, a failed close can mean data that never reached the
// disk).

#include <dirent.h>
#include <unistd.h>

#include <utility>

namespace picture_library {

template <class Policy>
class PosixOwner {
public:
    using Handle = typename Policy::Handle;

    PosixOwner() = default;
    explicit PosixOwner(Handle handle) noexcept : m_handle(handle) {}
    ~PosixOwner() { Reset(); }
    PosixOwner(const PosixOwner&) = delete;
    PosixOwner& operator=(const PosixOwner&) = delete;
    PosixOwner(PosixOwner&& other) noexcept : m_handle(other.Release()) {}
    PosixOwner& operator=(PosixOwner&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }

    [[nodiscard]] Handle Get() const { return m_handle; }
    [[nodiscard]] bool IsValid() const { return m_handle != Policy::Empty(); }
    [[nodiscard]] Handle Release() noexcept { return std::exchange(m_handle, Policy::Empty()); }

    [[nodiscard]] bool Close() noexcept
    {
        const Handle old = Release();
        return old == Policy::Empty() || Policy::Close(old);
    }

    void Reset(Handle handle = Policy::Empty()) noexcept
    {
        const Handle old = std::exchange(m_handle, handle);
        if (old != Policy::Empty() && old != handle)
            static_cast<void>(Policy::Close(old));
    }

private:
    Handle m_handle = Policy::Empty();
};

namespace posix_close {

struct Descriptor {
    using Handle = int;
    static Handle Empty() { return -1; }
    static bool Close(Handle fd) { return ::close(fd) == 0; }
};

struct Folder {
    using Handle = DIR*;
    static Handle Empty() { return nullptr; }
    static bool Close(Handle pFolder) { return ::closedir(pFolder) == 0; }
};

}  // namespace posix_close

using ScopedDescriptor = PosixOwner<posix_close::Descriptor>;  // open
using ScopedFolder = PosixOwner<posix_close::Folder>;          // opendir, fdopendir

}  // namespace picture_library

/*
 * Copies bytes into pages mapped for them alone, so that the last byte lies directly before a page
 * that allows no access. The constructor maps readable pages plus one more, forbids the last, then
 * copies the bytes up against it. The destructor releases the whole mapping by the base and size
 * kept from then.
 */
#include "tests/pictures/guarded_bytes.h"

#include <cstdlib>
#include <cstring>
#include <new>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace pictures_test {

namespace {

size_t PageSize()
{
#ifdef _WIN32
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
}

void* MapReadWrite(size_t nBytes)
{
#ifdef _WIN32
    return VirtualAlloc(nullptr, nBytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
#else
    void* p = mmap(nullptr, nBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
#endif
}

bool ForbidAccess(void* pPage, size_t nBytes)
{
#ifdef _WIN32
    DWORD old = 0;
    return VirtualProtect(pPage, nBytes, PAGE_NOACCESS, &old) != 0;
#else
    return mprotect(pPage, nBytes, PROT_NONE) == 0;
#endif
}

void Unmap(void* p, size_t nBytes)
{
#ifdef _WIN32
    (void)nBytes;
    VirtualFree(p, 0, MEM_RELEASE);
#else
    munmap(p, nBytes);
#endif
}

}  // namespace

GuardedBytes::GuardedBytes(const void* pData, size_t nBytes) : m_nBytes(nBytes)
{
    const size_t page = PageSize();
    // With pages of 4,096 bytes, 10 bytes take (10 + 4095) / 4096 + 1 = 2 data pages. No bytes
    // still take one, so the pointer stays inside the mapping.
    const size_t dataPages = (nBytes + page - 1) / page + 1;
    m_nMapped = (dataPages + 1) * page;
    m_pBase = MapReadWrite(m_nMapped);
    if (m_pBase == nullptr)
        throw std::bad_alloc();
    auto* pGuard = static_cast<unsigned char*>(m_pBase) + dataPages * page;
    if (!ForbidAccess(pGuard, page)) {
        Unmap(m_pBase, m_nMapped);
        throw std::bad_alloc();
    }
    // The end is what gets aligned, so the first byte may have an odd address.
    m_pData = pGuard - nBytes;
    if (nBytes != 0)
        std::memcpy(m_pData, pData, nBytes);
}

GuardedBytes::~GuardedBytes()
{
    Unmap(m_pBase, m_nMapped);
}

}  // namespace pictures_test

#include "thread_slot.h"

DWORD CThreadSlot::Index() noexcept
{
    DWORD nIndex = m_nIndex.load(std::memory_order_acquire);
    if (nIndex != kNotTaken)
        return nIndex;
    const DWORD nTaken = ::TlsAlloc();
    if (nTaken == TLS_OUT_OF_INDEXES)
        return TLS_OUT_OF_INDEXES;  // none now; a later call may find one
    // Two threads may take one each at once: the first to store keeps its own.
    if (m_nIndex.compare_exchange_strong(nIndex, nTaken, std::memory_order_acq_rel))
        return nTaken;
    ::TlsFree(nTaken);
    return nIndex;
}

void* CThreadSlot::Get() noexcept
{
    const DWORD nIndex = Index();
    if (nIndex == TLS_OUT_OF_INDEXES)
        return nullptr;
    // TlsGetValue clears the last error when it succeeds; a caller between a
    // failed call and its GetLastError must not lose it.
    const DWORD nLastError = ::GetLastError();
    void* pValue = ::TlsGetValue(nIndex);
    ::SetLastError(nLastError);
    return pValue;
}

bool CThreadSlot::Set(void* pValue) noexcept
{
    const DWORD nIndex = Index();
    return nIndex != TLS_OUT_OF_INDEXES && ::TlsSetValue(nIndex, pValue);
}

void CThreadSlot::Free() noexcept
{
    const DWORD nIndex = m_nIndex.exchange(TLS_OUT_OF_INDEXES, std::memory_order_acq_rel);
    if (nIndex != kNotTaken && nIndex != TLS_OUT_OF_INDEXES)
        ::TlsFree(nIndex);
}

#pragma once
// CDCStateRestorer: saves a DC's state when made and restores exactly that
// state when it goes, on every way out of the scope, an exception included.
// It remembers the DC it saved, not the wrapper, so the restore reaches the
// right DC whatever becomes of the wrapper meanwhile.

#include <windows.h>

#include "device_context.h"

class CDCStateRestorer {
public:
    explicit CDCStateRestorer(CDC* pDC)
        : m_hDC(pDC != nullptr ? pDC->GetSafeHdc() : nullptr), m_nSaved(m_hDC != nullptr ? ::SaveDC(m_hDC) : 0)
    {
    }
    ~CDCStateRestorer()
    {
        if (m_nSaved != 0)
            ::RestoreDC(m_hDC, m_nSaved);
    }
    CDCStateRestorer(const CDCStateRestorer&) = delete;
    CDCStateRestorer& operator=(const CDCStateRestorer&) = delete;

private:
    HDC m_hDC;
    int m_nSaved;
};

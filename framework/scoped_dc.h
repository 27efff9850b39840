#pragma once
// The two scoped forms of a DC's state, each named after what its
// destructor does.
//
// CDeletingMemoryDC: a memory DC created and saved in one call. Its
// destructor restores the saved state, which deselects whatever the drawing
// selected into it, and only then deletes the DC, so that the bitmaps and
// brushes it held can be deleted after it.
//
// CRestoringDCState: saves the state of a DC it does not own and restores
// exactly that state when it goes, on every way out of the scope, an
// exception included. It remembers the DC it saved, not the wrapper, so the
// restore reaches that DC whatever becomes of the wrapper meanwhile.

#include <windows.h>

#include "device_context.h"

class CDeletingMemoryDC : public CDC {
public:
    CDeletingMemoryDC() = default;
    ~CDeletingMemoryDC()
    {
        if (m_hDC == nullptr)
            return;
        if (m_nSavedDC != 0)
            RestoreDC(m_nSavedDC);
        ::DeleteDC(m_hDC);
    }
    CDeletingMemoryDC(const CDeletingMemoryDC&) = delete;
    CDeletingMemoryDC& operator=(const CDeletingMemoryDC&) = delete;

    // A memory DC compatible with pDC (the screen when null), its state
    // saved. Refused while this wrapper holds one, so none can leak.
    BOOL Create(CDC* pDC)
    {
        if (m_hDC != nullptr)
            return FALSE;
        m_hDC = ::CreateCompatibleDC(pDC != nullptr ? pDC->GetSafeHdc() : nullptr);
        if (m_hDC == nullptr)
            return FALSE;
        m_nSavedDC = SaveDC();
        return TRUE;
    }

private:
    int m_nSavedDC = 0;
};

class CRestoringDCState {
public:
    explicit CRestoringDCState(CDC* pDC)
        : m_hDC(pDC != nullptr ? pDC->GetSafeHdc() : nullptr), m_nSaved(m_hDC != nullptr ? ::SaveDC(m_hDC) : 0)
    {
    }
    ~CRestoringDCState()
    {
        if (m_nSaved != 0)
            ::RestoreDC(m_hDC, m_nSaved);
    }
    CRestoringDCState(const CRestoringDCState&) = delete;
    CRestoringDCState& operator=(const CRestoringDCState&) = delete;

private:
    HDC m_hDC;
    int m_nSaved;
};

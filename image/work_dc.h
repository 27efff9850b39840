#pragma once
// A memory DC made for one drawing. SaveState records the state it had
// before the drawing selected anything into it; Release restores that state,
// which deselects the drawing's bitmaps and brushes, and only then deletes
// the DC, so that those objects can be deleted afterwards. The destructor
// releases too, for a DC that is given up early.

#include "framework/device_context.h"

class CWorkDC : public CDC {
public:
    CWorkDC() = default;
    ~CWorkDC() { Release(); }

    void SaveState() { m_nSavedDC = SaveDC(); }
    void RestoreState()
    {
        if (m_nSavedDC != 0)
            RestoreDC(m_nSavedDC);
        m_nSavedDC = 0;
    }
    void Release()
    {
        RestoreState();
        DeleteDC();
    }

private:
    int m_nSavedDC = 0;
};

#pragma once
// What the tests of a dialog that runs out of GDI objects or memory share:
// the process's GDI table filled but for a few slots, and what a host sees
// once `query` has returned.

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace stress {

// The process's GDI table filled with 1x1 bitmaps, all but nFree slots of
// it, until Release or the object's end.
class GdiTableFill {
public:
    explicit GdiTableFill(int nFree);
    ~GdiTableFill() { Release(); }
    GdiTableFill(const GdiTableFill&) = delete;
    GdiTableFill& operator=(const GdiTableFill&) = delete;
    void Release();
    // How many bitmaps fill the table.
    size_t Filled() const { return m_bitmaps.size(); }

private:
    std::vector<HBITMAP> m_bitmaps;
};

// Called on the host's thread right after `query` returned: the dialog's
// window is gone, no dialog is left on the thread, and the owner is enabled.
::testing::AssertionResult DialogGoneAndOwnerBack(HWND hDialog, HWND hOwner);

}  // namespace stress

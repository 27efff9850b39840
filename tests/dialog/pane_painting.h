#pragma once
// A CPicturePane painted into a DIB section at the dialog's pane size for
// a DPI, as the white-box pane tests read it.

#include "dialog/picture_pane.h"
#include "dialog/window_dpi.h"
#include "tests/dialog/pane_snapshot.h"
#include "tests/support/pixels.h"

namespace pane_test {

// The dialog's pane at a DPI: 313 x 91 at 96, scaled.
inline SIZE PaneSize(UINT nDpi)
{
    return {ScaleToDpi(313, nDpi), ScaleToDpi(91, nDpi)};
}

// The pane's inside painted over a colour that no picture has.
inline PaneImage Paint(CPicturePane& pane, UINT nDpi)
{
    const SIZE size = PaneSize(nDpi);
    test_support::DibCanvas target(size.cx, size.cy, 32);
    target.Fill(RGB(1, 2, 3));
    CDC dc(target.Dc());
    pane.PaintInto(dc, size, nDpi);
    return ReadDC(target.Dc(), size.cx, size.cy);
}

}  // namespace pane_test

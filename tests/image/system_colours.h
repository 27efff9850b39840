#pragma once
// The button-highlight colour is pure white here, which makes a highlight on
// white indistinguishable from no highlight. Tests that must see it set the
// colour for their own length, and put the old one back.

#include <windows.h>

namespace image_tests {

class ScopedHighlightColour {
public:
    explicit ScopedHighlightColour(COLORREF colour) : m_old(GetSysColor(COLOR_BTNHIGHLIGHT))
    {
        const INT element = COLOR_BTNHIGHLIGHT;
        SetSysColors(1, &element, &colour);
    }
    ~ScopedHighlightColour()
    {
        const INT element = COLOR_BTNHIGHLIGHT;
        SetSysColors(1, &element, &m_old);
    }
    ScopedHighlightColour(const ScopedHighlightColour&) = delete;
    ScopedHighlightColour& operator=(const ScopedHighlightColour&) = delete;

private:
    COLORREF m_old;
};

}  // namespace image_tests

#pragma once
// The description: the template's static control, measured with its own
// font and flags, and scrolled by whole lines when the dialog cannot grow
// enough to show all of it (the mouse wheel, the scroll bar, and the arrow,
// page, Home and End keys once the box has the focus; Tab reaches it then).
// While its text fits, the control paints itself as it always has.

#include <windows.h>

#include "framework/window_subclass.h"

class CDescriptionBox : public CWindowSubclass {
public:
    // What a static control of style SS_LEFT gives DrawText.
    static constexpr UINT kTextFormat = DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK;
    // The most of the text that is measured, and scrolled through: measuring
    // takes about a microsecond a unit, and the host's text is unbounded.
    static constexpr int kMaxMeasuredUnits = 16384;

    void Install(HWND hStatic) { Subclass(hStatic); }
    void Remove() { Unsubclass(); }

    // The height of the control's text (its first kMaxMeasuredUnits),
    // wrapped at nWidth pixels, in its own font; and the height of one of
    // its lines. Kept until the next SetScrolling, which follows every
    // change of the text or the font.
    int TextHeight(int nWidth) const;
    int LineHeight() const;
    // The width a vertical scroll bar takes from the text.
    static int ScrollBarWidth();

    // With bScroll the box shows the whole lines that fit its height, from
    // the first, and a scroll bar; without, it is the plain static again.
    void SetScrolling(bool bScroll);
    bool Scrolling() const { return m_bScrolling; }
    // The first line shown, and how many lines fit the box whole.
    int TopLine() const { return m_nTopLine; }
    int VisibleLines() const;
    int LineCount() const;
    // Moves by lines (negative: up), kept within the text.
    void ScrollLines(int nLines);

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
    void ScrollToLine(int nLine);
    void UpdateScrollBar();
    bool OnKey(UINT nKey);

    bool m_bScrolling = false;
    mutable int m_nMeasuredWidth = -1;
    mutable int m_nMeasuredHeight = 0;
    int m_nTopLine = 0;
    int m_nWheelDelta = 0;
};

// The mouse wheel over a control with nothing to scroll (the one-line edit
// box, which has the focus and so gets the wheel) scrolls the description
// while it scrolls.
class CWheelToDescription : public CWindowSubclass {
public:
    void Install(HWND hControl, CDescriptionBox& box)
    {
        m_pBox = &box;
        Subclass(hControl);
    }
    void Remove() { Unsubclass(); }

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    CDescriptionBox* m_pBox = nullptr;
};

#include "dialog/description_layout.h"

#include <algorithm>

#include "dialog/lookup_dialog.h"
#include "dialog/window_dpi.h"

DescriptionFit FitDescription(const DescriptionSpace& space)
{
    DescriptionFit fit;
    if (space.nTextHeight <= space.nBoxHeight)
        return fit;
    const int nRoom = std::max(space.nMostDialogHeight - space.nDialogHeight, 0);
    if (space.nTextHeight - space.nBoxHeight <= nRoom) {
        fit.nGrowth = space.nTextHeight - space.nBoxHeight;
        return fit;
    }
    // The box then takes all the room, and shows the whole lines that fit.
    fit.nGrowth = nRoom;
    fit.bScroll = true;
    return fit;
}

namespace {

RECT ChildRect(HWND hDialog, int nId)
{
    RECT rc{};
    HWND hItem = ::GetDlgItem(hDialog, nId);
    if (hItem == nullptr)
        return rc;
    ::GetWindowRect(hItem, &rc);
    ::MapWindowPoints(nullptr, hDialog, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

RECT Scaled(const RECT& rc, UINT nTo, UINT nFrom)
{
    const auto scale = [&](LONG n) {
        return static_cast<LONG>(::MulDiv(n, static_cast<int>(nTo), static_cast<int>(nFrom)));
    };
    return {scale(rc.left), scale(rc.top), scale(rc.right), scale(rc.bottom)};
}

void Place(HWND hDialog, int nId, const RECT& rc)
{
    HWND hItem = ::GetDlgItem(hDialog, nId);
    const RECT rcNow = ChildRect(hDialog, nId);
    if (hItem == nullptr || ::EqualRect(&rc, &rcNow) != FALSE)
        return;
    ::SetWindowPos(hItem, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

// The controls the layout moves, as the template placed them.
constexpr int kLaidOutItems[] = {IDC_DESCRIPTION, IDC_PICTURE, IDC_CHAR, IDOK, IDCANCEL};

}  // namespace

void CCompose::RecordTemplateLayout()
{
    m_templateLayout.nDpi = m_nDpi;
    for (size_t i = 0; i < std::size(kLaidOutItems); ++i)
        m_templateLayout.items[i] = ChildRect(m_hWnd, kLaidOutItems[i]);
    RECT rcWindow{};
    ::GetWindowRect(m_hWnd, &rcWindow);
    m_nUnfittedHeight = rcWindow.bottom - rcWindow.top;
}

void CCompose::FitToDescription()
{
    HWND hBox = m_stDescription.GetSafeHwnd();
    if (hBox == nullptr)
        return;
    // From the template's layout at this DPI: a shorter text gives back the
    // room a longer one took.
    RECT items[std::size(kLaidOutItems)];
    for (size_t i = 0; i < std::size(kLaidOutItems); ++i) {
        items[i] = Scaled(m_templateLayout.items[i], m_nDpi, m_templateLayout.nDpi);
        Place(m_hWnd, kLaidOutItems[i], items[i]);
    }
    m_descriptionBox.SetScrolling(false);
    RECT rcWindow{};
    ::GetWindowRect(m_hWnd, &rcWindow);
    RECT rcBox{};
    ::GetClientRect(hBox, &rcBox);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& rcWork = monitor.rcWork;

    DescriptionSpace space;
    space.nBoxHeight = rcBox.bottom;
    space.nTextHeight = m_descriptionBox.TextHeight(rcBox.right);
    space.nDialogHeight = m_nUnfittedHeight;
    space.nMostDialogHeight = rcWork.bottom - rcWork.top;
    const DescriptionFit fit = FitDescription(space);
    m_nGrowth = fit.nGrowth;

    RECT& rcDescription = items[0];
    RECT& rcPane = items[1];
    rcDescription.bottom += fit.nGrowth;
    ::OffsetRect(&rcPane, 0, fit.nGrowth);
    Place(m_hWnd, IDC_DESCRIPTION, rcDescription);
    Place(m_hWnd, IDC_PICTURE, rcPane);

    // Kept inside the work area: a dialog that grew past its bottom moves up.
    const int nHeight = m_nUnfittedHeight + fit.nGrowth;
    int nTop = rcWindow.top;
    if (nTop + nHeight > rcWork.bottom)
        nTop = std::max<int>(rcWork.top, rcWork.bottom - nHeight);
    if (nHeight != rcWindow.bottom - rcWindow.top || nTop != rcWindow.top)
        ::SetWindowPos(m_hWnd, nullptr, rcWindow.left, nTop, rcWindow.right - rcWindow.left, nHeight,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    m_descriptionBox.SetScrolling(fit.bScroll);
}

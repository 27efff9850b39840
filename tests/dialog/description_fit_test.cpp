// The description in the real dialog at the DPI of the prefix (96, 120, 144
// or 192): every line of the host's text inside the visible box, measured
// with the box's own font and the flags a static control paints with; the
// dialog grown by what the text needs, up to the work area, then scrolled
// by whole lines with the keyboard and the wheel; a text that fits leaves
// the template's layout exactly as it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "lumbek.h"
#include "res/resource.h"
#include "tests/dialog/pane_snapshot.h"
#include "tests/support/host_harness.h"
#include "tests/support/pixels.h"
#include "tests/support/plugin_runs.h"

namespace {

using test_support::DialogDriver;
using test_support::HostRun;
using test_support::HostWindow;
using test_support::Plugin;
using test_support::RanAndClosed;
using test_support::RunHostCall;

// What a static control of style SS_LEFT hands DrawText.
constexpr UINT kStaticTextFormat = DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK;

int ThisDpi()
{
    const char* psz = std::getenv("LUMBEK_DPI");
    return psz != nullptr ? std::atoi(psz) : 96;
}

// Descriptions as the demo host writes them: code point and name, readings,
// radical and strokes, meaning.
const wchar_t kYong[] = L"\u6C38 U+6C38 CJK UNIFIED IDEOGRAPH-6C38\r\n\u62FC\u97F3 y\u01D2ng  \u7CA4\u8BED wing5\r\n"
                        L"\u90E8\u9996 85.1  \u7B14\u753B 5\r\n\u91CA\u4E49 long, perpetual, eternal, forever";
const wchar_t kAi[] = L"\u7231 U+7231 CJK UNIFIED IDEOGRAPH-7231\r\n\u62FC\u97F3 \u00E0i  \u7CA4\u8BED oi3\r\n"
                      L"\u90E8\u9996 87.6  \u7B14\u753B 10\r\n\u91CA\u4E49 love, be fond of, like";
const wchar_t kChu[] = L"\u77D7 U+77D7 CJK UNIFIED IDEOGRAPH-77D7\r\n\u62FC\u97F3 ch\u00F9  \u7CA4\u8BED cuk1\r\n"
                       L"\u90E8\u9996 109.19  \u7B14\u753B 24\r\n\u91CA\u4E49 straight, upright, erect, lofty";
const wchar_t kNang[] = L"\u9F49 U+9F49 CJK UNIFIED IDEOGRAPH-9F49\r\n\u62FC\u97F3 n\u00E0ng  \u7CA4\u8BED nong6\r\n"
                        L"\u90E8\u9996 209.22  \u7B14\u753B 36\r\n\u91CA\u4E49 stuffed up nose; to speak with a nasal twang";

// A text of nLines short lines, each naming its number.
std::wstring NumberedLines(int nLines)
{
    std::wstring text;
    for (int i = 1; i <= nLines; ++i)
        text += L"line " + std::to_wstring(i) + (i < nLines ? L"\r\n" : L"");
    return text;
}

struct BoxSeen {
    RECT rcDialog{}, rcBox{}, rcBoxClient{}, rcPane{}, rcEdit{}, rcButton{};
    int nTextHeight = 0;  // the box's text wrapped at its client width, in its font
    int nLineHeight = 0;
    bool bScrollBar = false;
};

BoxSeen SeeBox(const DialogDriver& d)
{
    BoxSeen seen;
    GetWindowRect(d.Dialog(), &seen.rcDialog);
    seen.rcBox = d.ItemRect(IDC_DESCRIPTION);
    seen.rcPane = d.ItemRect(IDC_PICTURE);
    seen.rcEdit = d.ItemRect(IDC_CHAR);
    seen.rcButton = d.ItemRect(IDOK);
    HWND hBox = d.Item(IDC_DESCRIPTION);
    GetClientRect(hBox, &seen.rcBoxClient);
    seen.bScrollBar = (GetWindowLongPtrW(hBox, GWL_STYLE) & WS_VSCROLL) != 0;
    const std::wstring text = d.Text(hBox);
    HDC hDC = GetDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDC, d.FontHandle(hBox));
    RECT rc = {0, 0, seen.rcBoxClient.right, 0};
    DrawTextW(hDC, text.c_str(), static_cast<int>(text.size()), &rc, kStaticTextFormat | DT_CALCRECT);
    seen.nTextHeight = rc.bottom;
    TEXTMETRICW metrics{};
    GetTextMetricsW(hDC, &metrics);
    seen.nLineHeight = metrics.tmHeight;
    SelectObject(hDC, hOld);
    ReleaseDC(nullptr, hDC);
    return seen;
}

int Height(const RECT& rc)
{
    return rc.bottom - rc.top;
}

// The host's answer (message 1257) carrying a new description.
void SendDescription(const DialogDriver& d, const std::wstring& text)
{
    DWORD_PTR nResult = 0;
    SendMessageTimeoutW(d.Dialog(), WM_COMPOSE_QUERY, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL, 3000,
                        &nResult);
    test_support::WaitForPaints(d);
}

RECT WorkArea(HWND hWnd)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

// A control's rectangle as the dialog manager places it from the template:
// its origin and its size each mapped from dialog units.
RECT TemplateRect(const DialogDriver& d, int x, int y, int cx, int cy)
{
    const RECT rc = d.DialogUnits(x, y, cx, cy);
    return {rc.left, rc.top, rc.left + rc.right, rc.top + rc.bottom};
}

enum class Fit {
    TemplateAt96,  // fits the template's box at 96 DPI: the layout stays the template's there
    Grows,         // the dialog grows, within the work area
};

struct FitCase {
    const char* name;
    const wchar_t* pszText;
    Fit fit;
};

class DescriptionFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(DescriptionFit, EveryLineInsideTheBoxAndTheLayoutGrownByWhatItNeeds)
{
    const FitCase& c = GetParam();
    ASSERT_NE(Plugin().Query(), nullptr);
    BoxSeen opened, shown, shortAgain;
    RECT rcTemplateBox{}, rcTemplatePane{}, rcWork{};
    HostWindow host;
    const HostRun run = RunHostCall([&] { return Plugin().Query()(host.Hwnd(), L"\u6C38", "", nullptr); },
                                    [&](DialogDriver& d) {
                                        rcTemplateBox = TemplateRect(d, 7, 7, 151, 41);
                                        rcTemplatePane = TemplateRect(d, 7, 52, 210, 53);
                                        rcWork = WorkArea(d.Dialog());
                                        opened = SeeBox(d);
                                        SendDescription(d, c.pszText);
                                        shown = SeeBox(d);
                                        SendDescription(d, L"\u6C38");
                                        shortAgain = SeeBox(d);
                                        test_support::CloseWithEscape(d);
                                    });
    ASSERT_TRUE(RanAndClosed(run));

    // Opened with the empty description, the template's own layout.
    EXPECT_TRUE(EqualRect(&opened.rcBox, &rcTemplateBox));
    EXPECT_TRUE(EqualRect(&opened.rcPane, &rcTemplatePane));

    EXPECT_FALSE(shown.bScrollBar);
    EXPECT_GT(shown.nTextHeight, shown.nLineHeight * 4) << "the text measured has its lines";
    EXPECT_LE(shown.nTextHeight, Height(shown.rcBoxClient)) << "a line below the box's visible part";
    const int nGrowth = Height(shown.rcBox) - Height(opened.rcBox);
    EXPECT_GE(nGrowth, 0);
    EXPECT_EQ(Height(shown.rcDialog) - Height(opened.rcDialog), nGrowth);
    // The box grew by no more than the text needs.
    if (nGrowth > 0) {
        EXPECT_EQ(shown.nTextHeight, Height(shown.rcBoxClient));
    }
    // The pane moved down by as much, keeping its size and the gap above it.
    EXPECT_EQ(shown.rcPane.top - shown.rcBox.bottom, opened.rcPane.top - opened.rcBox.bottom);
    EXPECT_EQ(Height(shown.rcPane), Height(opened.rcPane));
    EXPECT_EQ(shown.rcBox.top, opened.rcBox.top);
    EXPECT_TRUE(EqualRect(&shown.rcEdit, &opened.rcEdit));
    EXPECT_TRUE(EqualRect(&shown.rcButton, &opened.rcButton));
    EXPECT_LE(Height(shown.rcDialog), Height(rcWork));
    EXPECT_GE(shown.rcDialog.top, rcWork.top);
    EXPECT_LE(shown.rcDialog.bottom, rcWork.bottom);

    if (c.fit == Fit::TemplateAt96 && ThisDpi() == 96) {
        EXPECT_EQ(nGrowth, 0);
        EXPECT_TRUE(EqualRect(&shown.rcDialog, &opened.rcDialog));
        EXPECT_TRUE(EqualRect(&shown.rcPane, &opened.rcPane));
    }
    if (c.fit == Fit::Grows) {
        EXPECT_GT(nGrowth, 0);
    }

    // A short text gives the room back.
    EXPECT_EQ(Height(shortAgain.rcDialog), Height(opened.rcDialog));
    EXPECT_TRUE(EqualRect(&shortAgain.rcBox, &opened.rcBox));
    EXPECT_TRUE(EqualRect(&shortAgain.rcPane, &opened.rcPane));
}

// columns: name, description, how it fits
INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptionFit,
    ::testing::Values(FitCase{"yong", kYong, Fit::TemplateAt96}, FitCase{"ai", kAi, Fit::TemplateAt96},
                      FitCase{"chu", kChu, Fit::TemplateAt96}, FitCase{"nang_long_meaning", kNang, Fit::Grows},
                      FitCase{"twelve_lines", L"twelve\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12",
                              Fit::Grows}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// What the script saw of a text longer than the work area.
struct ScrollSeen {
    BoxSeen box;
    RECT rcWork{};
    SCROLLINFO opened{}, afterEnd{}, afterHome{}, afterPageDown{}, afterWheel{}, afterWheelOverEdit{};
    HWND hFocusAfterTab = nullptr, hBox = nullptr;
    // Rows of the box's client area below its last whole line that are not
    // one colour.
    int nUnevenRowsBelow = -1;
    int nDistinctRowsShown = 0;
};

SCROLLINFO ScrollOf(HWND hWnd)
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(hWnd, SB_VERT, &info);
    return info;
}

TEST(DescriptionScroll, ATextPastTheWorkAreaScrollsByWholeLines)
{
    ASSERT_NE(Plugin().Query(), nullptr);
    constexpr int kLines = 200;
    const std::wstring text = NumberedLines(kLines);
    ScrollSeen seen;
    HostWindow host;
    const HostRun run = RunHostCall(
        [&] { return Plugin().Query()(host.Hwnd(), L"\u6C38", "", nullptr); },
        [&](DialogDriver& d) {
            seen.rcWork = WorkArea(d.Dialog());
            SendDescription(d, text);
            seen.box = SeeBox(d);
            seen.hBox = d.Item(IDC_DESCRIPTION);
            seen.opened = ScrollOf(seen.hBox);
            // Tab from the edit box past the button reaches the box.
            for (int i = 0; i < 3 && d.Focus() != seen.hBox; ++i) {
                HWND hBefore = d.Focus();
                d.PressKey(VK_TAB);
                DialogDriver::WaitUntil([&] { return d.Focus() != hBefore; }, 1000);
            }
            seen.hFocusAfterTab = d.Focus();
            d.PressKey(VK_END);
            DialogDriver::WaitUntil([&] { return ScrollOf(seen.hBox).nPos != 0; });
            seen.afterEnd = ScrollOf(seen.hBox);
            d.PressKey(VK_HOME);
            DialogDriver::WaitUntil([&] { return ScrollOf(seen.hBox).nPos == 0; });
            seen.afterHome = ScrollOf(seen.hBox);
            d.PressKey(VK_NEXT);
            DialogDriver::WaitUntil([&] { return ScrollOf(seen.hBox).nPos != 0; });
            seen.afterPageDown = ScrollOf(seen.hBox);
            // One notch down, over the box.
            PostMessageW(seen.hBox, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
            DialogDriver::WaitUntil([&] { return ScrollOf(seen.hBox).nPos != seen.afterPageDown.nPos; });
            seen.afterWheel = ScrollOf(seen.hBox);
            // One notch up, over the edit box, which has nothing to scroll:
            // the dialog passes it to the box.
            PostMessageW(d.Item(IDC_CHAR), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
            DialogDriver::WaitUntil([&] { return ScrollOf(seen.hBox).nPos != seen.afterWheel.nPos; });
            seen.afterWheelOverEdit = ScrollOf(seen.hBox);
            test_support::WaitForPaints(d);
            test_support::CloseWithEscape(d);
        },
        10000);
    ASSERT_TRUE(RanAndClosed(run));

    const int nLine = seen.box.nLineHeight;
    ASSERT_GT(nLine, 0);
    const int nVisible = Height(seen.box.rcBoxClient) / nLine;
    EXPECT_TRUE(seen.box.bScrollBar);
    EXPECT_EQ(Height(seen.box.rcDialog), Height(seen.rcWork)) << "grown to the work area's height";
    EXPECT_GE(seen.box.rcDialog.top, seen.rcWork.top);
    EXPECT_LE(seen.box.rcDialog.bottom, seen.rcWork.bottom);
    // The text has its 200 lines and a first one left empty.
    EXPECT_EQ(seen.opened.nMax, kLines);
    EXPECT_EQ(seen.opened.nPage, static_cast<UINT>(nVisible));
    EXPECT_EQ(seen.opened.nPos, 0);
    EXPECT_EQ(seen.hFocusAfterTab, seen.hBox);
    EXPECT_EQ(seen.afterEnd.nPos, kLines + 1 - nVisible) << "the last line shown whole at the bottom";
    EXPECT_EQ(seen.afterHome.nPos, 0);
    EXPECT_EQ(seen.afterPageDown.nPos, nVisible - 1);
    UINT nWheelLines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &nWheelLines, 0);
    EXPECT_EQ(seen.afterWheel.nPos, seen.afterPageDown.nPos + static_cast<int>(nWheelLines));
    EXPECT_EQ(seen.afterWheelOverEdit.nPos, seen.afterPageDown.nPos);
}

const pane_test::PaneReader& BoxReader()
{
    static pane_test::PaneReader reader;
    return reader;
}

// The box as a static control of its size paints its text: the dialog's face
// colour, the window-text colour, the box's font and flags; rows from
// nShownRows on stay the face colour alone.
pane_test::PaneImage StaticLook(const DialogDriver& d, int nShownRows)
{
    HWND hBox = d.Item(IDC_DESCRIPTION);
    RECT rc{};
    GetClientRect(hBox, &rc);
    const std::wstring text = d.Text(hBox);
    test_support::DibCanvas canvas(rc.right, rc.bottom, 32);
    FillRect(canvas.Dc(), &rc, GetSysColorBrush(COLOR_BTNFACE));
    const int nSaved = SaveDC(canvas.Dc());
    IntersectClipRect(canvas.Dc(), 0, 0, rc.right, nShownRows);
    SelectObject(canvas.Dc(), d.FontHandle(hBox));
    SetBkColor(canvas.Dc(), GetSysColor(COLOR_BTNFACE));
    SetTextColor(canvas.Dc(), GetSysColor(COLOR_WINDOWTEXT));
    DrawTextW(canvas.Dc(), text.c_str(), static_cast<int>(text.size()), &rc, kStaticTextFormat);
    RestoreDC(canvas.Dc(), nSaved);
    return pane_test::ReadDC(canvas.Dc(), rc.right, rc.bottom);
}

// The box's pixels: a text that fits shows as the static shows it; a text
// that scrolls shows, from its first line, the whole lines that fit, drawn
// as the static draws them, and below them nothing of a line cut through.
TEST(DescriptionPixels, TheTextShowsAsTheStaticPaintsItAndNoLineIsCut)
{
    ASSERT_NE(Plugin().Query(), nullptr);
    BoxReader();
    // columns: the text, scrolled
    const struct {
        const wchar_t* pszText;
        bool bScrolls;
    } cases[] = {{kYong, false}, {kNang, false}, {L"", true}};
    const std::wstring longText = NumberedLines(200);
    for (const auto& c : cases) {
        const std::wstring text = c.bScrolls ? longText : c.pszText;
        SCOPED_TRACE(c.bScrolls ? "scrolling" : "fits");
        std::wstring differences = L"not read";
        bool bScrollBar = false;
        HostWindow host;
        const HostRun run = RunHostCall([&] { return Plugin().Query()(host.Hwnd(), L"\u6C38", "", nullptr); },
                                        [&](DialogDriver& d) {
                                            SendDescription(d, text);
                                            const BoxSeen seen = SeeBox(d);
                                            bScrollBar = seen.bScrollBar;
                                            const int nHeight = Height(seen.rcBoxClient);
                                            const int nLine = std::max(seen.nLineHeight, 1);
                                            const int nRows = seen.bScrollBar ? nHeight / nLine * nLine : nHeight;
                                            const pane_test::PaneImage expected = StaticLook(d, nRows);
                                            DialogDriver::WaitUntil([&] {
                                                const pane_test::PaneImage shown =
                                                    BoxReader().Read(d.Item(IDC_DESCRIPTION));
                                                differences = shown.pixels.empty()
                                                                  ? L"no pixels"
                                                                  : pane_test::Differences(shown, expected);
                                                return differences.empty();
                                            });
                                            test_support::CloseWithEscape(d);
                                        });
        ASSERT_TRUE(RanAndClosed(run));
        EXPECT_EQ(bScrollBar, c.bScrolls);
        EXPECT_EQ(differences, L"");
    }
}

// A DPI change (sent by the test: Wine never moves a window between
// monitors) lays the dialog out again at the new DPI with its new fonts, and
// fits the description there as at opening: every line inside the box.
TEST(DescriptionAfterDpiChange, TheDescriptionFitsAgainAtTheNewDpi)
{
    ASSERT_NE(Plugin().Query(), nullptr);
    const int nDpi = ThisDpi();
    const int nNewDpi = nDpi + 48;
    BoxSeen before, after;
    RECT rcWork{};
    HostWindow host;
    const HostRun run = RunHostCall([&] { return Plugin().Query()(host.Hwnd(), L"\u6C38", "", nullptr); },
                                    [&](DialogDriver& d) {
                                        SendDescription(d, kNang);
                                        before = SeeBox(d);
                                        rcWork = WorkArea(d.Dialog());
                                        RECT rc = before.rcDialog;
                                        RECT rcSuggested = {rcWork.left, rcWork.top,
                                                            rcWork.left + MulDiv(rc.right - rc.left, nNewDpi, nDpi),
                                                            rcWork.top + MulDiv(rc.bottom - rc.top, nNewDpi, nDpi)};
                                        DWORD_PTR nResult = 0;
                                        SendMessageTimeoutW(d.Dialog(), WM_DPICHANGED, MAKEWPARAM(nNewDpi, nNewDpi),
                                                            reinterpret_cast<LPARAM>(&rcSuggested), SMTO_NORMAL, 3000,
                                                            &nResult);
                                        test_support::WaitForPaints(d);
                                        after = SeeBox(d);
                                        test_support::CloseWithEscape(d);
                                    });
    ASSERT_TRUE(RanAndClosed(run));
    EXPECT_FALSE(after.bScrollBar);
    EXPECT_GT(after.nLineHeight, before.nLineHeight) << "the box's font made at the new DPI";
    EXPECT_GT(after.nTextHeight, before.nTextHeight);
    EXPECT_LE(after.nTextHeight, Height(after.rcBoxClient)) << "a line below the box's visible part";
    // The gap above the pane scaled, to the pixel that scaling each edge
    // on its own may round away.
    EXPECT_NEAR(after.rcPane.top - after.rcBox.bottom, MulDiv(before.rcPane.top - before.rcBox.bottom, nNewDpi, nDpi),
                1);
    EXPECT_EQ(after.rcDialog.top, rcWork.top);
    EXPECT_LE(after.rcDialog.bottom, rcWork.bottom);
}

}  // namespace

// The real plug-in at the DPI of the prefix it runs in (LogPixels 96, 120,
// 144 or 192; LUMBEK_DPI names it): the 14-unit text font and the pane's
// picture scaled from 96 DPI, from the library and from the folder, and the
// stand-in glyph of a character without a picture, and a character's strokes
// drawn at this DPI's own size, read from the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "pictures/stroke_transform.h"
#include "res/resource.h"
#include "tests/dialog/pane_snapshot.h"
#include "tests/support/host_harness.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/plugin_runs.h"

namespace {

using pane_test::PaneImage;
using pane_test::PaneReader;
using test_support::BaseFolder;
using test_support::DialogDriver;
using test_support::HostRun;
using test_support::HostWindow;
using test_support::Plugin;
using test_support::RanAndClosed;
using test_support::RunHostCall;

const pane_test::FramedPicture kFramed40x20 = {40, 20, 4, RGB(0, 0, 128)};

int ExpectedDpi()
{
    const char* psz = std::getenv("LUMBEK_DPI");
    return psz != nullptr ? std::atoi(psz) : 96;
}

const PaneReader& Reader()
{
    static PaneReader reader;
    return reader;
}

TEST(DialogAtThisDpi, ThePrefixGivesItsDpi)
{
    HDC hScreen = GetDC(nullptr);
    const int nDpi = GetDeviceCaps(hScreen, LOGPIXELSY);
    ReleaseDC(nullptr, hScreen);
    EXPECT_EQ(nDpi, ExpectedDpi()) << "the prefix's LogPixels";
}

enum class Source { Library, Folder };

struct DpiCase {
    const char* name;
    Source source;
    const wchar_t* pszChar;
    bool bPicture;  // framed_40x20 shown; else the stand-in glyph
};

class DialogAtThisDpi : public ::testing::TestWithParam<DpiCase> {};

TEST_P(DialogAtThisDpi, FontAndPaneScaleFromNinetySixDpi)
{
    const DpiCase& c = GetParam();
    const int nDpi = ExpectedDpi();
    ASSERT_NE(Plugin().Query(), nullptr);
    Reader();
    BaseFolder base;
    if (c.source == Source::Library)
        ASSERT_TRUE(test_support::BuildPictureLibrary(base.Plugin(LUMBEK_PICTURE_LIBRARY), {{L'\u6C38', L"framed_40x20"}}));
    else
        ASSERT_TRUE(base.AddFolderPicture(L"\u6C38.gif", L"framed_40x20"));

    struct Seen {
        LOGFONTW editFont{}, descriptionFont{};
        TEXTMETRICW metrics{};
        std::wstring pane = L"not read";
        RECT glyph{};
    } seen;
    HostWindow host;
    const HostRun run = RunHostCall(
        [&] { return Plugin().Query()(host.Hwnd(), c.pszChar, "", base.Path().c_str()); },
        [&](DialogDriver& d) {
            seen.editFont = d.Font(d.Item(IDC_CHAR));
            seen.descriptionFont = d.Font(d.Item(IDC_DESCRIPTION));
            if (HFONT hFont = d.FontHandle(d.Item(IDC_CHAR))) {
                HDC hDC = GetDC(nullptr);
                HGDIOBJ hOld = SelectObject(hDC, hFont);
                GetTextMetricsW(hDC, &seen.metrics);
                SelectObject(hDC, hOld);
                ReleaseDC(nullptr, hDC);
            }
            HWND hPane = d.Item(IDC_PICTURE);
            DialogDriver::WaitUntil([&] {
                const PaneImage image = Reader().Read(hPane);
                if (image.pixels.empty())
                    return false;
                seen.pane = c.bPicture ? pane_test::ScaledPictureDifferences(image, kFramed40x20, nDpi)
                                       : pane_test::StandInDifferences(image);
                seen.glyph = pane_test::StandInBounds(image);
                return seen.pane.empty();
            });
            test_support::CloseWithEscape(d);
        },
        8000);
    ASSERT_TRUE(RanAndClosed(run));
    const int nFontHeight = MulDiv(14, nDpi, 96);
    EXPECT_EQ(seen.editFont.lfHeight, nFontHeight);
    EXPECT_EQ(seen.descriptionFont.lfHeight, nFontHeight);
    // The cell height asked for, to the pixel that rounding the ascent and
    // the descent each may lose (18 gives 17 here, at 120 DPI).
    EXPECT_NEAR(seen.metrics.tmHeight, nFontHeight, 1);
    EXPECT_EQ(seen.pane, L"");
    if (!c.bPicture) {
        // 中 fills most of its 64-unit cell at 96 DPI: scaled, so does it here.
        const int nCell = MulDiv(64, nDpi, 96);
        EXPECT_GE(seen.glyph.bottom - seen.glyph.top, nCell * 6 / 10);
        EXPECT_LE(seen.glyph.bottom - seen.glyph.top, nCell);
    }
}

// columns: name, source, character, picture shown (else the stand-in glyph)
INSTANTIATE_TEST_SUITE_P(Cases, DialogAtThisDpi,
                         ::testing::Values(DpiCase{"library_picture", Source::Library, L"\u6C38", true},
                                           DpiCase{"folder_picture", Source::Folder, L"\u6C38", true},
                                           DpiCase{"stand_in_glyph", Source::Folder, L"\u4E2D", false}),
                         [](const ::testing::TestParamInfo<DpiCase>& info) { return std::string(info.param.name); });

// Two strokes unlike each other and unlike their mirror images: a bar
// across the upper part, then a post down the left (1.24 s in all).
constexpr char kStrokeFile[] = R"({"strokes": [
  "M 200 700 L 800 700 L 800 620 L 200 620 Z",
  "M 250 600 L 330 600 L 330 100 L 250 100 Z"],
  "medians": [[[220, 660], [780, 660]], [[290, 590], [290, 110]]]})";

TEST(StrokesAtThisDpi, TheWholeCharacterStandsInTheFramesSizeAntiAliased)
{
    const int nDpi = ExpectedDpi();
    ASSERT_NE(Plugin().Query(), nullptr);
    Reader();
    BaseFolder base;
    ASSERT_TRUE(test_support::WriteFileBytes(base.Compose(L"\u6C38.json"), kStrokeFile));
    struct Seen {
        RECT ink = {0, 0, -1, -1};  // the pixels wholly in ink
        size_t nMixed = 0;          // colours between ink and the hatch
        int cx = 0, cy = 0;         // the pane's size
        bool bWhole = false;
    } seen;
    HostWindow host;
    const HostRun run = RunHostCall(
        [&] { return Plugin().Query()(host.Hwnd(), L"\u6C38", "", base.Path().c_str()); },
        [&](DialogDriver& d) {
            HWND hPane = d.Item(IDC_PICTURE);
            // Played to its end: both strokes' far ends in ink.
            seen.bWhole = DialogDriver::WaitUntil(
                [&] {
                    const PaneImage image = Reader().Read(hPane);
                    if (image.pixels.empty())
                        return false;
                    RECT ink = {image.width, image.height, -1, -1};
                    std::set<COLORREF> mixed;
                    for (int y = 1; y < image.height - 1; ++y) {
                        for (int x = 1; x < image.width - 1; ++x) {
                            const COLORREF colour = image.At(x, y);
                            if (colour == RGB(0, 0, 0)) {
                                ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
                                       std::max<LONG>(ink.right, x), std::max<LONG>(ink.bottom, y)};
                            } else if (colour != RGB(255, 255, 255) && colour != RGB(240, 240, 240)) {
                                mixed.insert(colour);
                            }
                        }
                    }
                    seen = {ink, mixed.size(), image.width, image.height, false};
                    // No preview and no accent left: only ink and its edges.
                    return mixed.count(RGB(0xB8, 0xB8, 0xB8)) == 0 && mixed.count(RGB(0xC8, 0x28, 0x1E)) == 0 &&
                           ink.right > ink.left;
                },
                8000);
            test_support::CloseWithEscape(d);
        },
        12000);
    ASSERT_TRUE(RanAndClosed(run));
    ASSERT_TRUE(seen.bWhole) << "the strokes did not stand whole within 8 s";
    // 600 of the frame's 1024 units, the frame 80 pixels at 96 DPI scaled,
    // less where the pane is too low for it and its margins; the glyph's
    // centre 12 units left of and above the pane's inside's.
    const double fFrame = pictures::PaneTransform(seen.cx - 2, seen.cy - 2, nDpi).scale * 1024.0;
    std::printf("[ figures  ] pane %dx%d at %d DPI: frame %.2f px (%d at this DPI in a pane high enough)\n", seen.cx,
                seen.cy, nDpi, fFrame, MulDiv(pictures::kStrokeFramePixelsAt96, nDpi, 96));
    EXPECT_LE(fFrame, MulDiv(pictures::kStrokeFramePixelsAt96, nDpi, 96));
    EXPECT_GE(fFrame, MulDiv(pictures::kStrokeFramePixelsAt96, nDpi, 96) * 0.9);
    const double s = fFrame / 1024.0;
    const double w = seen.ink.right - seen.ink.left + 1;
    const double h = seen.ink.bottom - seen.ink.top + 1;
    EXPECT_GE(w, 600 * s - 2);
    EXPECT_LE(w, 600 * s + 1);
    EXPECT_GE(h, 600 * s - 2);
    EXPECT_LE(h, 600 * s + 1);
    EXPECT_NEAR((seen.ink.left + seen.ink.right + 1) / 2.0, 1 + (seen.cx - 2) / 2.0 - 12 * s, 1.5);
    EXPECT_NEAR((seen.ink.top + seen.ink.bottom + 1) / 2.0, 1 + (seen.cy - 2) / 2.0 - 12 * s, 1.5);
    // Edges mixed by coverage: more than two levels at the outline.
    EXPECT_GE(seen.nMixed, 2u);
}

}  // namespace

namespace {

RECT ScaledRect(const RECT& rc, int nTo, int nFrom)
{
    return {MulDiv(rc.left, nTo, nFrom), MulDiv(rc.top, nTo, nFrom), MulDiv(rc.right, nTo, nFrom),
            MulDiv(rc.bottom, nTo, nFrom)};
}

// Wine never moves a window between monitors: the test sends the message the
// system sends then, with the rectangle it suggests: the window's size
// scaled, at the work area's top-left corner.
TEST(DialogDpiChange, FontsLayoutAndPictureFollowTheNewDpi)
{
    const int nDpi = ExpectedDpi();
    // Half a step of 96 up: at 240 the dialog still fits the null driver's
    // screen, whose pixels past its edge read black.
    const int nNewDpi = nDpi + 48;
    ASSERT_NE(Plugin().Query(), nullptr);
    Reader();
    BaseFolder base;
    ASSERT_TRUE(test_support::BuildPictureLibrary(base.Plugin(LUMBEK_PICTURE_LIBRARY), {{L'\u6C38', L"framed_40x20"}}));

    struct Seen {
        RECT rcWork{}, rcSuggested{}, rcWindow{}, rcOpenedBox{}, rcBox{}, rcOpenedPane{}, rcPane{}, rcOpenedEdit{}, rcEdit{};
        LOGFONTW dialogFont{}, buttonFont{}, editFont{}, descriptionFont{};
        std::wstring pane = L"not read";
    } seen;
    HostWindow host;
    const HostRun run = RunHostCall(
        [&] { return Plugin().Query()(host.Hwnd(), L"\u6C38", "", base.Path().c_str()); },
        [&](DialogDriver& d) {
            seen.rcOpenedBox = d.ItemRect(IDC_DESCRIPTION);
            seen.rcOpenedPane = d.ItemRect(IDC_PICTURE);
            seen.rcOpenedEdit = d.ItemRect(IDC_CHAR);
            seen.dialogFont = d.Font(d.Dialog());
            RECT rc{};
            GetWindowRect(d.Dialog(), &rc);
            MONITORINFO monitor{};
            monitor.cbSize = sizeof(monitor);
            GetMonitorInfoW(MonitorFromWindow(d.Dialog(), MONITOR_DEFAULTTONEAREST), &monitor);
            seen.rcWork = monitor.rcWork;
            const POINT at = {monitor.rcWork.left, monitor.rcWork.top};
            seen.rcSuggested = {at.x, at.y, at.x + MulDiv(rc.right - rc.left, nNewDpi, nDpi),
                                at.y + MulDiv(rc.bottom - rc.top, nNewDpi, nDpi)};
            DWORD_PTR nResult = 0;
            SendMessageTimeoutW(d.Dialog(), WM_DPICHANGED, MAKEWPARAM(nNewDpi, nNewDpi),
                                reinterpret_cast<LPARAM>(&seen.rcSuggested), SMTO_NORMAL, 3000, &nResult);
            test_support::WaitForPaints(d);
            GetWindowRect(d.Dialog(), &seen.rcWindow);
            seen.rcBox = d.ItemRect(IDC_DESCRIPTION);
            seen.rcPane = d.ItemRect(IDC_PICTURE);
            seen.rcEdit = d.ItemRect(IDC_CHAR);
            seen.buttonFont = d.Font(d.Item(IDOK));
            seen.editFont = d.Font(d.Item(IDC_CHAR));
            seen.descriptionFont = d.Font(d.Item(IDC_DESCRIPTION));
            HWND hPane = d.Item(IDC_PICTURE);
            DialogDriver::WaitUntil([&] {
                const PaneImage image = Reader().Read(hPane);
                seen.pane = image.pixels.empty() ? L"no pixels"
                                                 : pane_test::ScaledPictureDifferences(image, kFramed40x20, nNewDpi);
                return seen.pane.empty();
            });
            test_support::CloseWithEscape(d);
        },
        8000);
    ASSERT_TRUE(RanAndClosed(run));
    ASSERT_LE(seen.rcSuggested.right, seen.rcWork.right) << "the fixture's rectangle fits the screen";
    ASSERT_LE(seen.rcSuggested.bottom, seen.rcWork.bottom) << "the fixture's rectangle fits the screen";
    EXPECT_EQ(seen.editFont.lfHeight, MulDiv(14, nNewDpi, 96));
    EXPECT_EQ(seen.descriptionFont.lfHeight, MulDiv(14, nNewDpi, 96));
    EXPECT_NE(seen.dialogFont.lfHeight, 0);
    EXPECT_EQ(seen.buttonFont.lfHeight, MulDiv(seen.dialogFont.lfHeight, nNewDpi, nDpi));
    EXPECT_TRUE(EqualRect(&seen.rcWindow, &seen.rcSuggested)) << "the short description fits: no growth";
    const RECT rcBox = ScaledRect(seen.rcOpenedBox, nNewDpi, nDpi);
    const RECT rcPane = ScaledRect(seen.rcOpenedPane, nNewDpi, nDpi);
    const RECT rcEdit = ScaledRect(seen.rcOpenedEdit, nNewDpi, nDpi);
    EXPECT_TRUE(EqualRect(&seen.rcBox, &rcBox));
    EXPECT_TRUE(EqualRect(&seen.rcPane, &rcPane));
    EXPECT_TRUE(EqualRect(&seen.rcEdit, &rcEdit));
    EXPECT_EQ(seen.pane, L"") << "the picture at the new DPI's scale";
}

}  // namespace

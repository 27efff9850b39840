// The pane's stroke picture through the real pane: painted into DIB
// sections at 96, 144 and 192 DPI and read back pixel by pixel, played on a
// real window's timer and clicks, copied to the real clipboard; and the
// picture source's stroke files and resources, good and damaged.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dialog/picture_pane.h"
#include "dialog/picture_source.h"
#include "dialog/window_dpi.h"
#include "framework/movable_block.h"
#include "lumbek.h"
#include "pictures/library_format.h"
#include "pictures/stroke_codec.h"
#include "pictures/stroke_json.h"
#include "pictures/stroke_transform.h"
#include "tests/dialog/pane_painting.h"
#include "tests/dialog/pane_snapshot.h"
#include "tests/support/paths.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/pixels.h"

namespace {

using pane_test::PaneImage;

// Two strokes unlike each other and unlike their mirror images: a bar
// across the upper part drawn left to right (median 560 units: 560 ms),
// then, after the pause of 200 ms, a post down the left (480 units: from
// 760 to 1,240 ms).
constexpr char kTwoStrokes[] = R"({"strokes": [
  "M 200 700 L 800 700 L 800 620 L 200 620 Z",
  "M 250 600 L 330 600 L 330 100 L 250 100 Z"],
  "medians": [[[220, 660], [780, 660]], [[290, 590], [290, 110]]],
  "radStrokes": []})";
// One stroke, a slanted bar: another file's strokes, told apart by count.
constexpr char kOneStroke[] = R"({"strokes": ["M 120 700 L 860 690 L 850 640 Z"],
  "medians": [[[125, 675], [855, 665]]]})";

constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kAccent = RGB(0xC8, 0x28, 0x1E);
constexpr COLORREF kPreview = RGB(0xB8, 0xB8, 0xB8);
constexpr long long kEnd = 100000;

pictures::CharStrokes ReadStrokes(const char* pszJson)
{
    pictures::CharStrokes strokes;
    EXPECT_EQ(pictures::ReadStrokeJson(pszJson, std::strlen(pszJson), &strokes), pictures::StrokeRefusal::None);
    return strokes;
}

PanePicture StrokePicture(const std::string& gif = std::string())
{
    PanePicture picture;
    picture.bStrokes = true;
    picture.strokes = ReadStrokes(kTwoStrokes);
    picture.bOwn = true;
    if (!gif.empty()) {
        picture.data = CopyToMovableBlock(gif.data(), gif.size());
        picture.nBytes = static_cast<DWORD>(gif.size());
    }
    return picture;
}

using pane_test::Paint;
using pane_test::PaneSize;

// The same pane with nothing on its hatch.
PaneImage HatchAlone(UINT nDpi)
{
    CPicturePane pane;
    pane.ShowNothing(L"");
    return Paint(pane, nDpi);
}

// The pixel under a point of the stroke data's frame.
COLORREF AtUnits(const PaneImage& seen, UINT nDpi, float x, float y)
{
    const SIZE size = PaneSize(nDpi);
    const pictures::FrameToPixels t = pictures::PaneTransform(size.cx - 2, size.cy - 2, static_cast<int>(nDpi));
    const pictures::RasterPoint p = t({x, y});
    return seen.At(1 + static_cast<int>(std::floor(p.x)), 1 + static_cast<int>(std::floor(p.y)));
}

std::string Hex(COLORREF c)
{
    char sz[16];
    std::snprintf(sz, sizeof(sz), "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return sz;
}

constexpr UINT kDpis[] = {96, 144, 192};

TEST(StrokePane, TheGlyphIsTheFramesSizeAtEveryDpiCentredAndAntiAliased)
{
    for (const UINT nDpi : kDpis) {
        SCOPED_TRACE(std::to_string(nDpi) + " DPI");
        CPicturePane pane;
        pane.Show(L"A", StrokePicture());
        ASSERT_NE(pane.Strokes(), nullptr);
        pane.HoldStrokesAt(kEnd);
        const PaneImage seen = Paint(pane, nDpi);
        const PaneImage hatch = HatchAlone(nDpi);
        int left = seen.width, right = -1, top = seen.height, bottom = -1;
        std::set<COLORREF> partial;
        for (int y = 0; y < seen.height; ++y) {
            for (int x = 0; x < seen.width; ++x) {
                if (seen.At(x, y) == hatch.At(x, y))
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                if (seen.At(x, y) != kInk)
                    partial.insert(seen.At(x, y));
            }
        }
        ASSERT_GE(right, left) << "nothing drawn";
        // The frame is 80 pixels at 96 DPI, scaled exactly; the glyph spans
        // 600 x 600 of its 1024 units, its centre 12 units left of and above
        // the frame's, which is the pane's inside's centre.
        const double s = ScaleToDpi(pictures::kStrokeFramePixelsAt96, nDpi) / 1024.0;
        const double w = right - left + 1;
        const double h = bottom - top + 1;
        EXPECT_GE(w, 600 * s);
        EXPECT_LE(w, 600 * s + 2);
        EXPECT_GE(h, 600 * s);
        EXPECT_LE(h, 600 * s + 2);
        const double cx = 1 + (seen.width - 2) / 2.0;
        const double cy = 1 + (seen.height - 2) / 2.0;
        EXPECT_NEAR((left + right + 1) / 2.0, cx - 12 * s, 1.0);
        EXPECT_NEAR((top + bottom + 1) / 2.0, cy - 12 * s, 1.0);
        // Outlines mixed by coverage: more than two levels where ink meets
        // the hatch (ink, the hatch and at least two mixtures).
        EXPECT_GE(partial.size(), 2u);
        // Inside the strokes the ink itself, and the outer ring untouched.
        EXPECT_EQ(AtUnits(seen, nDpi, 500, 660), kInk);
        EXPECT_EQ(AtUnits(seen, nDpi, 290, 300), kInk);
        EXPECT_EQ(seen.At(0, 0), RGB(1, 2, 3));
        EXPECT_EQ(seen.At(seen.width - 1, seen.height - 1), RGB(1, 2, 3));
    }
}

// A frame's colours at four points: the bar's left and right parts, the
// post's top and bottom parts.
struct FrameCase {
    const char* name;
    long long nElapsedMs;
    COLORREF barLeft, barRight, postTop, postBottom;
};

TEST(StrokePane, FramesRevealEachStrokeAlongItsMedian)
{
    // columns: name, time into the play, bar at x 300 and x 760, post at
    // y 560 and y 140
    const FrameCase cases[] = {
        {"first_frame_all_to_come", 0, kPreview, kPreview, kPreview, kPreview},
        {"bar_half_drawn", 280, kAccent, kPreview, kPreview, kPreview},
        {"pause_after_the_bar", 660, kInk, kInk, kPreview, kPreview},
        {"post_half_drawn", 1000, kInk, kInk, kAccent, kPreview},
        {"end_whole_in_ink", kEnd, kInk, kInk, kInk, kInk},
    };
    for (const UINT nDpi : kDpis) {
        for (const FrameCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(nDpi) + " DPI");
            CPicturePane pane;
            pane.Show(L"A", StrokePicture());
            pane.HoldStrokesAt(c.nElapsedMs);
            const PaneImage seen = Paint(pane, nDpi);
            EXPECT_EQ(Hex(AtUnits(seen, nDpi, 300, 660)), Hex(c.barLeft));
            EXPECT_EQ(Hex(AtUnits(seen, nDpi, 760, 660)), Hex(c.barRight));
            EXPECT_EQ(Hex(AtUnits(seen, nDpi, 290, 560)), Hex(c.postTop));
            EXPECT_EQ(Hex(AtUnits(seen, nDpi, 290, 140)), Hex(c.postBottom));
        }
    }
}

// The pane on a real window: a popup parent with the etched static.
class WindowedPane {
public:
    WindowedPane()
    {
        m_hParent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 40, 40, 400, 200, nullptr, nullptr, nullptr, nullptr);
        m_hStatic = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME, 10, 10, 313, 91,
                                    m_hParent, nullptr, nullptr, nullptr);
        pane.m_stPicture.Attach(m_hStatic);
        pane.Install();
    }
    ~WindowedPane()
    {
        pane.Remove();
        pane.m_stPicture.Detach();
        DestroyWindow(m_hParent);
    }
    WindowedPane(const WindowedPane&) = delete;
    WindowedPane& operator=(const WindowedPane&) = delete;

    HWND Static() const { return m_hStatic; }
    // Whether the frame timer was set; taking it away to see. Rearm sets it
    // again as its own firing would.
    bool TimerSet() const { return KillTimer(m_hStatic, CPicturePane::kFrameTimer) != FALSE; }
    void Rearm() const { SendMessageW(m_hStatic, WM_TIMER, CPicturePane::kFrameTimer, 0); }
    void Click() const { SendMessageW(m_hStatic, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 45)); }
    std::wstring Name() const
    {
        wchar_t sz[64] = {};
        GetWindowTextW(m_hStatic, sz, 64);
        return sz;
    }
    CPicturePane pane;

private:
    HWND m_hParent = nullptr;
    HWND m_hStatic = nullptr;
};

TEST(StrokePane, PlaysOnItsTimerPausesResumesAndReplaysOnAClick)
{
    WindowedPane w;
    w.pane.Show(L"\u6C38", StrokePicture());
    // "“永”的笔顺，共2笔": the strokes of 永, 2 of them; "，已暂停": paused.
    const std::wstring kName =
        L"\u201C\u6C38\u201D\u7684\u7B14\u987A\uFF0C\u5171"
        L"2\u7B14";
    const std::wstring kPaused = L"\uFF0C\u5DF2\u6682\u505C";
    EXPECT_EQ(w.Name(), kName);
    EXPECT_TRUE(w.TimerSet()) << "no timer while a stroke moves";
    w.Rearm();

    w.Click();
    const pictures::StrokeTimeline& timeline = w.pane.Strokes()->Timeline();
    EXPECT_TRUE(timeline.Paused());
    EXPECT_EQ(w.Name(), kName + kPaused);
    EXPECT_FALSE(w.TimerSet()) << "a timer while paused";
    const PaneImage paused = Paint(w.pane, 96);
    Sleep(120);
    EXPECT_EQ(pane_test::Differences(Paint(w.pane, 96), paused), L"") << "the picture moved while paused";

    w.Click();
    EXPECT_FALSE(timeline.Paused());
    EXPECT_EQ(w.Name(), kName);
    EXPECT_TRUE(w.TimerSet()) << "no timer once resumed";
    w.Rearm();

    // Played to its end on the timer alone; the timer that finds it whole
    // is the last one.
    bool bSettled = false;
    const DWORD nStart = GetTickCount();
    while (!bSettled && GetTickCount() - nStart < 10000) {
        MSG msg;
        while (!bSettled && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            const bool bFrameTimer =
                msg.message == WM_TIMER && msg.hwnd == w.Static() && msg.wParam == CPicturePane::kFrameTimer;
            const bool bWhole = bFrameTimer && AtUnits(Paint(w.pane, 96), 96, 290, 140) == kInk;
            DispatchMessageW(&msg);
            bSettled = bWhole;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    ASSERT_TRUE(bSettled) << "the play did not reach its end within 10 s";
    EXPECT_FALSE(w.TimerSet()) << "a timer after the end";

    // A click after the end replays from the first stroke.
    w.Click();
    EXPECT_TRUE(w.TimerSet()) << "no timer once replayed";
    w.pane.HoldStrokesAt(0);
    EXPECT_EQ(Hex(AtUnits(Paint(w.pane, 96), 96, 300, 660)), Hex(kPreview));
}

// Sets the system's setting for animations inside windows for a test.
class ClientAreaAnimation {
public:
    explicit ClientAreaAnimation(BOOL bOn)
    {
        SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &m_bWas, 0);
        m_bSet = SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0,
                                       reinterpret_cast<void*>(static_cast<INT_PTR>(bOn)), 0) != FALSE;
    }
    ~ClientAreaAnimation()
    {
        SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(m_bWas)), 0);
    }
    ClientAreaAnimation(const ClientAreaAnimation&) = delete;
    ClientAreaAnimation& operator=(const ClientAreaAnimation&) = delete;
    bool Set() const { return m_bSet; }

private:
    BOOL m_bWas = TRUE;
    bool m_bSet = false;
};

TEST(StrokePane, AnimationsOffShowTheWholeCharacterAndStand)
{
    const ClientAreaAnimation off(FALSE);
    ASSERT_TRUE(off.Set()) << "the platform did not take the setting";
    WindowedPane w;
    w.pane.Show(L"A", StrokePicture());
    EXPECT_FALSE(w.TimerSet()) << "a timer with animations off";
    for (const UINT nDpi : kDpis) {
        SCOPED_TRACE(std::to_string(nDpi) + " DPI");
        const PaneImage seen = Paint(w.pane, nDpi);
        EXPECT_EQ(Hex(AtUnits(seen, nDpi, 300, 660)), Hex(kInk));
        EXPECT_EQ(Hex(AtUnits(seen, nDpi, 760, 660)), Hex(kInk));
        EXPECT_EQ(Hex(AtUnits(seen, nDpi, 290, 140)), Hex(kInk));
    }
    w.Click();
    EXPECT_FALSE(w.TimerSet()) << "a click started a play with animations off";
    EXPECT_EQ(Hex(AtUnits(Paint(w.pane, 96), 96, 290, 140)), Hex(kInk));
}

// The setting turned off and on while strokes play, as the dialog passes
// the system's message on: off, the whole character at once and no timer;
// on, a play from the first stroke.
TEST(StrokePane, TheAnimationSettingIsFollowedWhileStrokesPlay)
{
    const ClientAreaAnimation on(TRUE);
    ASSERT_TRUE(on.Set()) << "the platform did not take the setting";
    WindowedPane w;
    w.pane.Show(L"A", StrokePicture());
    ASSERT_TRUE(w.TimerSet());
    w.Rearm();
    {
        const ClientAreaAnimation off(FALSE);
        w.pane.FollowAnimationSetting();
        EXPECT_FALSE(w.TimerSet()) << "a timer once animations are off";
        EXPECT_EQ(Hex(AtUnits(Paint(w.pane, 96), 96, 290, 140)), Hex(kInk)) << "not whole once animations are off";
    }
    w.pane.FollowAnimationSetting();
    EXPECT_TRUE(w.TimerSet()) << "no timer once animations are on again";
    // The second stroke is to come again: the play started over.
    EXPECT_EQ(Hex(AtUnits(Paint(w.pane, 96), 96, 290, 140)), Hex(kPreview)) << "not played again from its start";
}

struct ClipboardSeen {
    std::string dib;
    std::string svg;
    std::string gif;
    bool bGif = false;
};

std::string BlockBytes(HANDLE hBlock)
{
    if (hBlock == nullptr)
        return std::string();
    const CMovableBlockLock lock(hBlock);
    if (lock.Bytes() == nullptr)
        return std::string();
    return std::string(static_cast<const char*>(lock.Bytes()), GlobalSize(hBlock));
}

ClipboardSeen ReadClipboard()
{
    ClipboardSeen seen;
    const UINT nSvg = RegisterClipboardFormatW(L"image/svg+xml");
    const UINT nGif = RegisterClipboardFormatW(L"GIF");
    if (!OpenClipboard(nullptr))
        return seen;
    seen.dib = BlockBytes(GetClipboardData(CF_DIB));
    seen.svg = BlockBytes(GetClipboardData(nSvg));
    seen.bGif = IsClipboardFormatAvailable(nGif) != FALSE;
    seen.gif = BlockBytes(GetClipboardData(nGif));
    CloseClipboard();
    return seen;
}

// A pixel of a packed bottom-up 24-bit DIB.
COLORREF DibPixel(const std::string& dib, int x, int y)
{
    BITMAPINFOHEADER header{};
    std::memcpy(&header, dib.data(), sizeof(header));
    const size_t nStride = (static_cast<size_t>(header.biWidth) * 3 + 3) & ~size_t{3};
    const size_t nAt = sizeof(header) + (static_cast<size_t>(header.biHeight - 1 - y)) * nStride + x * 3;
    const auto* p = reinterpret_cast<const unsigned char*>(dib.data() + nAt);
    return RGB(p[2], p[1], p[0]);
}

TEST(StrokePane, CopyGivesTheWholeCharacterAsABitmapItsSvgAndItsGif)
{
    const std::string gif = test_support::FixtureGif(L"red_3x5");
    // columns: the GIF beside the strokes, or none
    for (const bool bGif : {true, false}) {
        SCOPED_TRACE(bGif ? "with a GIF" : "strokes alone");
        WindowedPane w;
        w.pane.Show(L"A", StrokePicture(bGif ? gif : std::string()));
        w.pane.HoldStrokesAt(280);  // half of the first stroke shown
        ASSERT_TRUE(w.pane.CanCopyPicture());
        w.pane.CopyPicture();
        const ClipboardSeen seen = ReadClipboard();
        // The frame's size in the pane at its DPI, the whole character in
        // ink on white.
        const int nSide = ScaleToDpi(pictures::kStrokeFramePixelsAt96, WindowDpi(GetParent(w.Static())));
        ASSERT_GE(seen.dib.size(), sizeof(BITMAPINFOHEADER));
        BITMAPINFOHEADER header{};
        std::memcpy(&header, seen.dib.data(), sizeof(header));
        EXPECT_EQ(header.biWidth, nSide);
        EXPECT_EQ(header.biHeight, nSide);
        EXPECT_EQ(header.biBitCount, 24);
        const double s = nSide / 1024.0;
        EXPECT_EQ(Hex(DibPixel(seen.dib, 0, 0)), Hex(RGB(255, 255, 255)));
        EXPECT_EQ(Hex(DibPixel(seen.dib, static_cast<int>(760 * s), static_cast<int>((900 - 660) * s))), Hex(kInk));
        EXPECT_EQ(Hex(DibPixel(seen.dib, static_cast<int>(290 * s), static_cast<int>((900 - 140) * s))), Hex(kInk));
        EXPECT_EQ(Hex(DibPixel(seen.dib, static_cast<int>(700 * s), static_cast<int>((900 - 300) * s))),
                  Hex(RGB(255, 255, 255)));
        // The SVG: the outlines as the stroke files spell them.
        EXPECT_NE(seen.svg.find("<svg"), std::string::npos) << seen.svg;
        EXPECT_NE(seen.svg.find("M 200 700 L 800 700 L 800 620 L 200 620 Z"), std::string::npos) << seen.svg;
        EXPECT_NE(seen.svg.find("M 250 600 L 330 600 L 330 100 L 250 100 Z"), std::string::npos) << seen.svg;
        EXPECT_NE(seen.svg.find("\"" + std::to_string(nSide) + "\""), std::string::npos) << seen.svg;
        EXPECT_EQ(seen.bGif, bGif);
        if (bGif)
            EXPECT_EQ(seen.gif.substr(0, gif.size()), gif);
    }
}

// What the source reads for a character: strokes (told by their count), a
// GIF's own bytes, blank.gif.
struct SourceCase {
    const char* name;
    const wchar_t* pszChar;
    bool bResult;
    size_t nStrokes;  // 0: none
    DWORD nGifBytes;  // the picture's own bytes, 0: none
    bool bBlank;
};

void ExpectRead(const CPictureSource& source, const std::wstring& base, const SourceCase& c)
{
    SCOPED_TRACE(c.name);
    PictureRead read;
    bool bBlank = false;
    EXPECT_EQ(source.Read(base.c_str(), c.pszChar, &read, &bBlank), c.bResult);
    if (!c.bResult)
        return;
    EXPECT_EQ(read.bStrokes, c.nStrokes > 0);
    EXPECT_EQ(read.strokes.strokes.size(), c.nStrokes);
    EXPECT_EQ(read.nOwnBytes, c.nGifBytes);
    EXPECT_EQ(bBlank, c.bBlank);
}

std::string Padded(const char* pszJson, size_t nBytes)
{
    std::string text = pszJson;
    text.resize(nBytes, ' ');
    return text;
}

TEST(StrokeSource, FolderStrokeFilesByCharacterThenCodePointDamagedOnesFallBack)
{
    test_support::BaseFolder base;
    const auto write = [&](const wchar_t* pszName, const std::string& bytes) {
        ASSERT_TRUE(test_support::WriteFileBytes(base.Compose(pszName), bytes));
    };
    write(L"\u6C38.json", kTwoStrokes);  // 永
    write(L"U+4E00.json", kOneStroke);   // 一
    write(L"\u4EBA.json", kTwoStrokes);  // 人, by both names
    write(L"U+4EBA.json", kOneStroke);
    write(L"\u53E3.json", "{\"strokes\": [");  // 口, damaged, with a GIF
    ASSERT_TRUE(base.AddFolderPicture(L"\u53E3.gif", L"green_7x4"));
    write(L"\u65E5.json", "{\"strokes\": []}");  // 日, damaged, no GIF
    // 月: good strokes, but one byte more than any stroke file may have.
    write(L"\u6708.json", Padded(kTwoStrokes, pictures::kMaxStrokeJsonBytes + 1));
    ASSERT_TRUE(base.AddFolderPicture(L"\u6708.gif", L"red_3x5"));
    write(L"\u6C34.json", Padded(kOneStroke, pictures::kMaxStrokeJsonBytes));  // 水: at the bound, with a GIF
    ASSERT_TRUE(base.AddFolderPicture(L"\u6C34.gif", L"cyan_4x8"));
    write(L"U+20000.json", kOneStroke);
    ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"black_2x7"));
    const auto size = [](const wchar_t* pszFixture) {
        return static_cast<DWORD>(test_support::FixtureGif(pszFixture).size());
    };

    CPictureSource source;
    source.Open(base.Path().c_str());
    ASSERT_TRUE(source.m_bFolderMode);
    // columns: name, character, result, strokes, GIF bytes, blank
    const SourceCase cases[] = {
        {"by_character", L"\u6C38", true, 2, 0, false},
        {"by_code_point", L"\u4E00", true, 1, 0, false},
        {"character_name_first", L"\u4EBA", true, 2, 0, false},
        {"beyond_the_bmp_by_code_point", L"\U00020000", true, 1, 0, false},
        {"damaged_falls_back_to_gif", L"\u53E3", true, 0, size(L"green_7x4"), false},
        {"damaged_without_gif_fails", L"\u65E5", false, 0, 0, false},
        {"too_large_refused_gif_shown", L"\u6708", true, 0, size(L"red_3x5"), false},
        {"at_the_bound_with_its_gif", L"\u6C34", true, 1, size(L"cyan_4x8"), false},
        {"neither_gives_blank", L"\u5C71", true, 0, size(L"black_2x7"), true},
    };
    for (const SourceCase& c : cases)
        ExpectRead(source, base.Path(), c);
}

TEST(StrokeSource, LibraryStrokesWinDamagedOnesLeaveTheGif)
{
    test_support::BaseFolder base;
    const std::wstring library = base.Plugin(LUMBEK_PICTURE_LIBRARY);
    ASSERT_TRUE(test_support::BuildPictureLibrary(library, {{L'A', L"red_3x5"}, {L'B', L"green_7x4"}}));
    const std::vector<std::uint8_t> coded = pictures::EncodeStrokes(ReadStrokes(kTwoStrokes));
    ASSERT_TRUE(test_support::SetLibraryResource(library, pictures::kStrokeType, pictures::PictureResourceId(0),
                                                 std::string(coded.begin(), coded.end())));
    // B's strokes cut short: they do not decode.
    ASSERT_TRUE(test_support::SetLibraryResource(library, pictures::kStrokeType, pictures::PictureResourceId(1),
                                                 std::string(coded.begin(), coded.begin() + coded.size() / 2)));
    // The folder's files for A and B are not the library's.
    ASSERT_TRUE(test_support::WriteFileBytes(base.Compose(L"A.json"), kOneStroke));
    ASSERT_TRUE(test_support::WriteFileBytes(base.Compose(L"B.json"), kOneStroke));
    ASSERT_TRUE(test_support::WriteFileBytes(base.Compose(L"D.json"), kOneStroke));
    ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"black_2x7"));
    const auto size = [](const wchar_t* pszFixture) {
        return static_cast<DWORD>(test_support::FixtureGif(pszFixture).size());
    };

    CPictureSource source;
    source.Open(base.Path().c_str());
    ASSERT_FALSE(source.m_bFolderMode);
    // columns: name, character, result, strokes, GIF bytes, blank
    const SourceCase cases[] = {
        {"library_strokes_and_gif", L"A", true, 2, size(L"red_3x5"), false},
        {"damaged_strokes_leave_the_gif", L"B", true, 0, size(L"green_7x4"), false},
        {"not_in_the_library_folder_strokes", L"D", true, 1, 0, false},
        {"nowhere_blank", L"E", true, 0, size(L"black_2x7"), true},
    };
    for (const SourceCase& c : cases)
        ExpectRead(source, base.Path(), c);
}

TEST(StrokeSource, StrokeFileStemsAreTheCharacterThenItsCodePoint)
{
    const struct {
        const wchar_t* pszChar;
        std::vector<std::wstring> stems;
    } cases[] = {
        {L"\u6C38", {L"\u6C38", L"U+6C38"}},
        {L"A", {L"A", L"U+0041"}},
        {L"*", {L"U+002A"}},
        {L"\U0002A6A5", {L"\U0002A6A5", L"U+2A6A5"}},
        {L"\xD840", {}},
        {L"AB", {}},
        {L"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::wstring> seen;
        for (const CString& stem : StrokeFileStems(c.pszChar))
            seen.emplace_back(stem.GetString());
        EXPECT_EQ(seen, c.stems) << "for U+" << std::hex << static_cast<unsigned>(c.pszChar[0]);
    }
}

}  // namespace

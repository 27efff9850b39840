// The picture pane on the screen and the query command, end to end: the
// real plug-in, called by a real host window, typed into, Enter pressed, its
// pane read back pixel by pixel from the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/lookup_dialog.h"
#include "res/resource.h"
#include "tests/dialog/pane_snapshot.h"
#include "tests/support/host_harness.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/plugin_runs.h"
#include "lumbek.h"

namespace {

using pane_test::Differences;
using pane_test::ExpectedPane;
using pane_test::FramedPicture;
using pane_test::kFramed40x20;
using pane_test::kFramed600x300;
using pane_test::PaneImage;
using pane_test::PaneReader;
using test_support::BaseFolder;
using test_support::DialogDriver;
using test_support::HostRun;
using test_support::HostWindow;
using test_support::Plugin;
using test_support::RanAndClosed;
using test_support::RunHostCall;

constexpr wchar_t kYong = L'\u6C38';  // 永, the 40 x 20 picture
constexpr wchar_t kBig = L'B';        // the 600 x 300 picture
constexpr wchar_t kNone = L'Z';       // no picture anywhere

// Reads the pane on this (the dialog's) thread for the driver thread.
const PaneReader& Reader()
{
    static PaneReader reader;
    return reader;
}

// A base folder whose picture library holds the two framed pictures; no
// picture folder files.
class PaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(Plugin().Query(), nullptr) << "lumbek.dll or its export is missing";
        Reader();  // made on the main thread, which runs the dialog
        ASSERT_TRUE(test_support::BuildPictureLibrary(
            m_base.Plugin(LUMBEK_PICTURE_LIBRARY), {{kYong, L"framed_40x20"}, {kBig, L"framed_600x300"}}));
    }

    HostRun Run(HWND hHost, const std::wstring& strChar, const std::function<void(DialogDriver&)>& script)
    {
        return RunHostCall([&] { return Plugin().Query()(hHost, strChar.c_str(), "", m_base.Path().c_str()); },
                           script, 8000);
    }

    BaseFolder m_base;
};

// Stands for the character drawn in place of a picture.
const FramedPicture kStandInGlyph = {0, 0, 0, 0};

// Waits until the pane shows what it must; the differences when it never did.
std::wstring WaitForPane(DialogDriver& d, const FramedPicture* pPicture)
{
    HWND hPane = d.Item(IDC_PICTURE);
    std::wstring differences = L"pane not read";
    DialogDriver::WaitUntil([&] {
        const PaneImage seen = Reader().Read(hPane);
        if (pPicture == &kStandInGlyph) {
            differences = seen.pixels.empty() ? L"pane has no pixels" : pane_test::StandInDifferences(seen);
            return differences.empty();
        }
        differences = seen.pixels.empty() ? L"pane has no pixels" : Differences(seen, ExpectedPane(seen, pPicture));
        return differences.empty();
    });
    return differences;
}

// Replaces the edit box's text as a person would: select all, type.
void TypeOver(DialogDriver& d, const std::wstring& text)
{
    HWND hEdit = d.Item(IDC_CHAR);
    SendMessageW(hEdit, EM_SETSEL, 0, -1);
    if (text.empty())
        PostMessageW(hEdit, WM_CHAR, VK_BACK, 1);
    else
        d.Type(text);
    DialogDriver::WaitUntil([&] { return d.ItemText(IDC_CHAR) == text; });
}

// The one test of the transfer to the screen; what is composed is tested in
// a memory DC (pane_composition_test.cpp).
TEST_F(PaneTest, PaneShowsTheComposedPictureInItsOwnFrameThroughCoveringAndForeignPaints)
{
    // columns of the checks below: what happened to the dialog, and the
    // differences seen afterwards.
    std::vector<std::pair<std::wstring, std::wstring>> checks;
    PaneImage ring;
    HostWindow host;
    const HostRun run = Run(host.Hwnd(), std::wstring(1, kYong), [&](DialogDriver& d) {
        checks.emplace_back(L"idle after opening", WaitForPane(d, &kFramed40x20));

        // Covered by another always-on-top window, then uncovered.
        RECT rcDialog{};
        GetWindowRect(d.Dialog(), &rcDialog);
        HWND hCover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"Static", L"", WS_POPUP | WS_VISIBLE,
                                      rcDialog.left, rcDialog.top, rcDialog.right - rcDialog.left,
                                      rcDialog.bottom - rcDialog.top, nullptr, nullptr, nullptr, nullptr);
        MSG msg;
        for (int i = 0; i < 20; ++i) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            Sleep(5);
        }
        DestroyWindow(hCover);
        checks.emplace_back(L"covered and uncovered", WaitForPane(d, &kFramed40x20));
        ring = Reader().Read(d.Item(IDC_PICTURE));  // before the scribble below covers it

        // Scribbled over, then a paint whose invalid region lies outside the pane.
        HWND hPane = d.Item(IDC_PICTURE);
        RECT rcPane{};
        GetClientRect(hPane, &rcPane);
        HDC hPaneDC = GetDC(hPane);
        HBRUSH hGreen = CreateSolidBrush(RGB(0, 255, 0));
        FillRect(hPaneDC, &rcPane, hGreen);
        DeleteObject(hGreen);
        ReleaseDC(hPane, hPaneDC);
        RECT rcClient{};
        GetClientRect(d.Dialog(), &rcClient);
        const RECT rcCorner = {rcClient.right - 3, rcClient.bottom - 3, rcClient.right, rcClient.bottom};
        InvalidateRect(d.Dialog(), &rcCorner, FALSE);
        checks.emplace_back(L"paint outside the pane", WaitForPane(d, &kFramed40x20));

        // The pane alone invalidated, painted by the dialog's loop: its own
        // frame, two pixels wide, must not cover the hatch's outer ring.
        RedrawWindow(hPane, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
        checks.emplace_back(L"the pane alone painted", WaitForPane(d, &kFramed40x20));

        test_support::CloseWithEscape(d);
    });
    EXPECT_TRUE(RanAndClosed(run));
    ASSERT_EQ(checks.size(), 4u);
    for (const auto& [what, differences] : checks)
        EXPECT_EQ(differences, L"") << ::testing::PrintToString(what);

    // The one-pixel ring is the control's etched edge, never the picture's
    // or the hatch: its outer line is the shadow colour at the top and left,
    // the highlight colour at the bottom and right (the top-right and
    // bottom-left corners belong to either side).
    ASSERT_FALSE(ring.pixels.empty());
    const int w = ring.width;
    const int h = ring.height;
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int x = 0; x < w - 1; ++x) {
        EXPECT_EQ(ring.At(x, 0), shadow) << "top at " << x;
        EXPECT_EQ(ring.At(x + 1, h - 1), highlight) << "bottom at " << x + 1;
    }
    for (int y = 0; y < h - 1; ++y) {
        EXPECT_EQ(ring.At(0, y), shadow) << "left at " << y;
        EXPECT_EQ(ring.At(w - 1, y + 1), highlight) << "right at " << y + 1;
    }
}

struct QueryCase {
    const char* name;
    const wchar_t* typed;  // the edit box's text before Enter
    const wchar_t* sent;   // the character the host receives
    const FramedPicture* pPicture;
};

class QueryCommand : public PaneTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(QueryCommand, LooksUpTheLastCharacterAndTellsTheHost)
{
    const QueryCase& c = GetParam();
    struct After {
        std::wstring editText, paneDifferences;
        bool focusOnEdit = false, stillOpen = false;
        DWORD selStart = 1, selEnd = 0;
    } after;
    HostWindow host;
    const HostRun run = Run(host.Hwnd(), L"Q", [&](DialogDriver& d) {
        TypeOver(d, c.typed);
        d.PressKey(VK_RETURN);
        DialogDriver::WaitUntil([&] { return !host.Notifications().empty(); });
        after.paneDifferences = WaitForPane(d, c.pPicture);
        after.editText = d.ItemText(IDC_CHAR);
        after.focusOnEdit = d.Focus() == d.Item(IDC_CHAR);
        std::tie(after.selStart, after.selEnd) = d.Selection(IDC_CHAR);
        after.stillOpen = d.IsOpen();
        test_support::CloseWithEscape(d);
    });
    EXPECT_TRUE(RanAndClosed(run));
    const std::vector<test_support::HostNotification> notes = host.Notifications();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].hDialog, run.hDialog);
    EXPECT_EQ(notes[0].text, std::wstring(c.sent));
    EXPECT_TRUE(after.stillOpen) << "Enter closed the dialog";
    EXPECT_EQ(after.editText, std::wstring(c.typed));
    EXPECT_TRUE(after.focusOnEdit);
    EXPECT_EQ(after.selStart, after.selEnd) << "a selection is left";
    EXPECT_EQ(after.paneDifferences, L"");
}

// columns: name, edit text, character sent to the host, picture shown after
// (null: the hatch alone).
// The dialog opens on "Q", which has no picture: the pane starts as hatch.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryCommand,
    ::testing::Values(QueryCase{"one_character", L"\u6C38", L"\u6C38", &kFramed40x20},
                      QueryCase{"last_of_several_counts", L"B\u6C38", L"\u6C38", &kFramed40x20},
                      QueryCase{"last_of_several_whatever_first", L"\u6C38B", L"B", &kFramed600x300},
                      QueryCase{"trailing_space_is_the_character", L"\u6C38 ", L" ", nullptr},
                      QueryCase{"surrogate_pair_is_sent_whole", L"a\U00020000", L"\U00020000", &kStandInGlyph},
                      QueryCase{"no_picture_draws_the_character", L"\u6C38Z", L"Z", &kStandInGlyph},
                      QueryCase{"lone_low_surrogate_alone", L"a\xDC00", L"\xDC00", nullptr},
                      QueryCase{"lone_high_surrogate_alone", L"\U00020000\xD840", L"\xD840", nullptr},
                      QueryCase{"empty_edit_gives_empty_text", L"", L"", nullptr}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

TEST_F(PaneTest, CaretPositionDoesNotChooseTheCharacter)
{
    std::wstring sent;
    HostWindow host;
    const HostRun run = Run(host.Hwnd(), L"Q", [&](DialogDriver& d) {
        TypeOver(d, L"\u6C38B");
        SendMessageW(d.Item(IDC_CHAR), EM_SETSEL, 0, 0);  // caret before the first character
        d.PressKey(VK_RETURN);
        DialogDriver::WaitUntil([&] { return !host.Notifications().empty(); });
        test_support::CloseWithEscape(d);
    });
    EXPECT_TRUE(RanAndClosed(run));
    ASSERT_EQ(host.Notifications().size(), 1u);
    EXPECT_EQ(host.Notifications()[0].text, L"B");
}

TEST_F(PaneTest, HostAnswerShowsUnindentedAndThePictureStays)
{
    std::wstring description, paneDifferences;
    HostWindow host;
    host.AnswerWith(L"line one\r\nline two");
    const HostRun run = Run(host.Hwnd(), L"Q", [&](DialogDriver& d) {
        TypeOver(d, L"\u6C38");
        d.PressKey(VK_RETURN);
        DialogDriver::WaitUntil([&] { return !host.AnswerResults().empty(); });
        paneDifferences = WaitForPane(d, &kFramed40x20);
        DialogDriver::WaitUntil([&] { return d.ItemText(IDC_DESCRIPTION) == L"\nline one\r\nline two"; });
        description = d.ItemText(IDC_DESCRIPTION);
        test_support::CloseWithEscape(d);
    });
    EXPECT_TRUE(RanAndClosed(run));
    EXPECT_EQ(description, L"\nline one\r\nline two");
    ASSERT_EQ(host.AnswerResults().size(), 1u);
    EXPECT_EQ(host.AnswerResults()[0], 1);
    EXPECT_EQ(paneDifferences, L"");
}

TEST_F(PaneTest, NullAnswerEmptiesTheDescription)
{
    std::wstring description = L"unread";
    HostWindow host;
    host.AnswerWith(nullptr);
    const HostRun run = Run(host.Hwnd(), L"Q", [&](DialogDriver& d) {
        d.PressKey(VK_RETURN);
        DialogDriver::WaitUntil([&] { return !host.AnswerResults().empty(); });
        DialogDriver::WaitUntil([&] { return d.ItemText(IDC_DESCRIPTION) == L"\n"; });
        description = d.ItemText(IDC_DESCRIPTION);
        test_support::CloseWithEscape(d);
    });
    EXPECT_TRUE(RanAndClosed(run));
    EXPECT_EQ(description, L"\n");
    ASSERT_EQ(host.AnswerResults().size(), 1u);
    EXPECT_EQ(host.AnswerResults()[0], 1);
}

TEST_F(PaneTest, WithoutOwnerNoPictureAndNoNotification)
{
    std::wstring before, after;
    HostWindow bystander;  // a window that must hear nothing
    const HostRun run = Run(nullptr, std::wstring(1, kYong), [&](DialogDriver& d) {
        before = WaitForPane(d, nullptr);
        TypeOver(d, std::wstring(1, kBig));
        d.PressKey(VK_RETURN);
        DialogDriver::WaitUntil([&] { return false; }, 300);
        after = WaitForPane(d, nullptr);
        test_support::CloseWithEscape(d);
    });
    EXPECT_TRUE(RanAndClosed(run));
    EXPECT_EQ(before, L"");
    EXPECT_EQ(after, L"");
    EXPECT_TRUE(bystander.Notifications().empty());
}

struct CloseCase {
    const char* name;
    void (*close)(DialogDriver&);
};

class Closing : public PaneTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, EndsTheRunAfterALookup)
{
    HostWindow host;
    const HostRun run = Run(host.Hwnd(), L"Q", [&](DialogDriver& d) {
        d.PressKey(VK_RETURN);
        DialogDriver::WaitUntil([&] { return !host.Notifications().empty(); });
        GetParam().close(d);
    });
    EXPECT_TRUE(RanAndClosed(run));
    EXPECT_EQ(host.Notifications().size(), 1u);
}

// columns: name, how the person closes the dialog
INSTANTIATE_TEST_SUITE_P(Cases, Closing,
                         ::testing::Values(CloseCase{"escape", [](DialogDriver& d) { d.PressKey(VK_ESCAPE); }},
                                           CloseCase{"close_box", [](DialogDriver& d) { d.PressCloseBox(); }}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

}  // namespace

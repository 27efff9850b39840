// The plug-in as a host meets it: bin/lumbek.dll loaded with LoadLibraryW,
// `query` called on the thread of a real host window, the dialog read and
// worked from a driver thread as a person would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/lookup_dialog.h"
#include "res/resource.h"
#include "tests/support/free_slots.h"
#include "tests/support/host_harness.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/plugin_runs.h"
#include "tests/support/process_memory.h"
#include "lumbek.h"

namespace {

using test_support::BaseFolder;
using test_support::DialogDriver;
using test_support::HostRun;
using test_support::HostWindow;
using test_support::Plugin;
using test_support::PluginModule;
using test_support::RanAndClosed;
using test_support::RunHostCall;

// "查询", "取消", "宋体".
constexpr wchar_t kQueryButton[] = L"\u67E5\u8BE2";
constexpr wchar_t kCancelButton[] = L"\u53D6\u6D88";
constexpr wchar_t kTextFontFace[] = L"\u5B8B\u4F53";

// "永" in code page 936.
constexpr char kGbkYong[] = "\xD3\xC0";

HostRun RunQuery(const PluginModule& plugin, HWND hHost, const wchar_t* pszChar, const char* pszDescription,
                 const wchar_t* pszBasePath, const std::function<void(DialogDriver&)>& script)
{
    return RunHostCall([&] { return plugin.Query()(hHost, pszChar, pszDescription, pszBasePath); }, script);
}

HostRun RunQuery(HWND hHost, const wchar_t* pszChar, const char* pszDescription, const wchar_t* pszBasePath,
                 const std::function<void(DialogDriver&)>& script)
{
    return RunQuery(Plugin(), hHost, pszChar, pszDescription, pszBasePath, script);
}

// What a person sees of the host's texts once the dialog has opened.
struct Opening {
    std::wstring edit;   // the edit box
    std::wstring shown;  // the description control
    bool bEditFocused = false;
    std::pair<DWORD, DWORD> selection;  // of the edit box
};

// Opens the dialog with these arguments, reads what it shows and closes it
// with Escape.
::testing::AssertionResult OpenAndRead(HWND hHost, const wchar_t* pszChar, const char* pszDescription,
                                       const wchar_t* pszBasePath, Opening* pOpening)
{
    return RanAndClosed(RunQuery(hHost, pszChar, pszDescription, pszBasePath, [&](DialogDriver& d) {
        pOpening->edit = d.ItemText(IDC_CHAR);
        pOpening->shown = d.ItemText(IDC_DESCRIPTION);
        pOpening->bEditFocused = d.Focus() == d.Item(IDC_CHAR);
        pOpening->selection = d.Selection(IDC_CHAR);
        test_support::CloseWithEscape(d);
    }));
}

class PluginQuery : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NE(Plugin().Query(), nullptr) << "lumbek.dll or its export is missing"; }
};

TEST_F(PluginQuery, WindowShowsTheTemplate)
{
    struct Control {
        int nId;
        const wchar_t* pszClass;
        const wchar_t* pszText;
        DWORD nStyle;    // bits the template sets
        DWORD nExStyle;  // bits the template sets
        RECT rcUnits;    // x, y, width, height in dialog units
        bool bVisible;
    };
    // columns: id, class, text, style, extended style, x/y/cx/cy, visible.
    // Listed in template order, which is also the z and tab order.
    const Control controls[] = {
        {IDOK, L"Button", kQueryButton, 0x50010001, 0, {171, 21, 36, 14}, true},
        {IDCANCEL, L"Button", kCancelButton, 0x40010000, 0, {171, 36, 50, 14}, false},
        {IDC_DESCRIPTION, L"Static", nullptr, 0x50021000, 0, {7, 7, 151, 41}, true},
        // The pane's text is its accessible name: "无法显示“永”的图片", as
        // C:\nowhere has no picture of 永.
        {IDC_PICTURE, L"Static", L"\u65E0\u6CD5\u663E\u793A\u201C\u6C38\u201D\u7684\u56FE\u7247", 0x50000012, 0,
         {7, 52, 210, 53}, true},
        {IDC_CHAR, L"Edit", L"\u6C38", 0x50010080, WS_EX_STATICEDGE, {167, 7, 44, 11}, true},
    };
    struct Seen {
        std::wstring className, caption, text;
        DWORD nStyle = 0, nExStyle = 0;
        RECT rcWindow{}, rcExpected{}, rcExpectedSize{};
        bool bVisible = false;
    };
    Seen dialog;
    std::vector<Seen> seen(std::size(controls));
    std::vector<int> order;  // control ids in z order

    HostWindow host;
    const HostRun run = RunQuery(host.Hwnd(), L"\u6C38", kGbkYong, L"C:\\nowhere", [&](DialogDriver& d) {
        HWND hDialog = d.Dialog();
        dialog.className = d.ClassName(hDialog);
        dialog.caption = d.Text(hDialog);
        dialog.nStyle = static_cast<DWORD>(GetWindowLongW(hDialog, GWL_STYLE));
        dialog.nExStyle = static_cast<DWORD>(GetWindowLongW(hDialog, GWL_EXSTYLE));
        GetClientRect(hDialog, &dialog.rcWindow);
        dialog.rcExpected = d.DialogUnits(0, 0, 228, 115);
        for (HWND hChild = GetWindow(hDialog, GW_CHILD); hChild != nullptr; hChild = GetWindow(hChild, GW_HWNDNEXT))
            order.push_back(GetDlgCtrlID(hChild));
        for (size_t i = 0; i < std::size(controls); ++i) {
            const Control& c = controls[i];
            HWND hItem = d.Item(c.nId);
            seen[i].className = d.ClassName(hItem);
            seen[i].text = d.Text(hItem);
            seen[i].nStyle = static_cast<DWORD>(GetWindowLongW(hItem, GWL_STYLE));
            seen[i].nExStyle = static_cast<DWORD>(GetWindowLongW(hItem, GWL_EXSTYLE));
            seen[i].bVisible = IsWindowVisible(hItem) != FALSE;
            seen[i].rcWindow = d.ItemRect(c.nId);
            // Position and size are each converted from dialog units.
            seen[i].rcExpected = d.DialogUnits(c.rcUnits.left, c.rcUnits.top, c.rcUnits.left, c.rcUnits.top);
            seen[i].rcExpectedSize = d.DialogUnits(0, 0, c.rcUnits.right, c.rcUnits.bottom);
        }
        test_support::CloseWithEscape(d);
    });
    ASSERT_TRUE(RanAndClosed(run));

    EXPECT_EQ(dialog.className, L"#32770");
    EXPECT_EQ(dialog.caption, kDialogCaption);
    // WS_POPUP, WS_CAPTION, WS_SYSMENU, DS_SETFONT | DS_FIXEDSYS; no DS_MODALFRAME.
    EXPECT_EQ(dialog.nStyle & 0x80C80048u, 0x80C80048u) << std::hex << dialog.nStyle;
    EXPECT_EQ(dialog.nStyle & DS_MODALFRAME, 0u) << std::hex << dialog.nStyle;
    EXPECT_EQ(dialog.nExStyle & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW), DWORD{WS_EX_TOPMOST | WS_EX_TOOLWINDOW})
        << std::hex << dialog.nExStyle;
    EXPECT_EQ(dialog.rcWindow.right, dialog.rcExpected.right);
    EXPECT_EQ(dialog.rcWindow.bottom, dialog.rcExpected.bottom);
    ASSERT_GT(dialog.rcExpected.right, 228) << "dialog units must be larger than pixels here";
    std::vector<int> expectedOrder;
    for (const Control& c : controls)
        expectedOrder.push_back(c.nId);
    EXPECT_EQ(order, expectedOrder);

    for (size_t i = 0; i < std::size(controls); ++i) {
        const Control& c = controls[i];
        const Seen& s = seen[i];
        SCOPED_TRACE(::testing::Message() << "control " << c.nId);
        EXPECT_EQ(s.className, c.pszClass);
        if (c.pszText != nullptr) {
            EXPECT_EQ(s.text, c.pszText);
        }
        EXPECT_EQ(s.nStyle & c.nStyle, c.nStyle) << std::hex << s.nStyle;
        EXPECT_EQ(s.nExStyle & c.nExStyle, c.nExStyle) << std::hex << s.nExStyle;
        EXPECT_EQ(s.bVisible, c.bVisible);
        EXPECT_EQ(s.rcWindow.left, s.rcExpected.left);
        EXPECT_EQ(s.rcWindow.top, s.rcExpected.top);
        EXPECT_EQ(s.rcWindow.right - s.rcWindow.left, s.rcExpectedSize.right);
        EXPECT_EQ(s.rcWindow.bottom - s.rcWindow.top, s.rcExpectedSize.bottom);
    }
}

TEST_F(PluginQuery, TextsUseSongTiAndButtonsTheTemplateFont)
{
    LOGFONTW description{}, edit{}, button{};
    HFONT hDescription = nullptr, hEdit = nullptr, hButton = nullptr, hDialogFont = nullptr;
    int nLogPixelsY = 0;
    HostWindow host;
    const HostRun run = RunQuery(host.Hwnd(), L"\u6C38", kGbkYong, L"C:\\nowhere", [&](DialogDriver& d) {
        hDescription = d.FontHandle(d.Item(IDC_DESCRIPTION));
        hEdit = d.FontHandle(d.Item(IDC_CHAR));
        hButton = d.FontHandle(d.Item(IDOK));
        hDialogFont = d.FontHandle(d.Dialog());
        description = d.Font(d.Item(IDC_DESCRIPTION));
        edit = d.Font(d.Item(IDC_CHAR));
        button = d.Font(d.Item(IDOK));
        HDC hScreen = GetDC(nullptr);
        nLogPixelsY = GetDeviceCaps(hScreen, LOGPIXELSY);
        ReleaseDC(nullptr, hScreen);
        test_support::CloseWithEscape(d);
    });
    ASSERT_TRUE(RanAndClosed(run));

    for (const LOGFONTW* pFont : {&description, &edit}) {
        EXPECT_STREQ(pFont->lfFaceName, kTextFontFace);
        EXPECT_EQ(pFont->lfHeight, 14);
        EXPECT_EQ(pFont->lfWidth, 0);
        EXPECT_EQ(pFont->lfWeight, FW_NORMAL);
        EXPECT_EQ(pFont->lfItalic, 0);
        EXPECT_EQ(pFont->lfCharSet, DEFAULT_CHARSET);
        EXPECT_EQ(pFont->lfPitchAndFamily, FF_SWISS | DEFAULT_PITCH);
    }
    EXPECT_EQ(hDescription, hEdit) << "one font for both";
    EXPECT_EQ(hButton, hDialogFont) << "the button keeps the dialog's font";
    EXPECT_NE(hButton, hEdit);
    EXPECT_STREQ(button.lfFaceName, L"MS Shell Dlg");
    EXPECT_EQ(button.lfHeight, -MulDiv(8, nLogPixelsY, 72));
    EXPECT_EQ(button.lfWeight, FW_NORMAL);
    // The dialog's own font goes with the dialog.
    EXPECT_EQ(GetObjectType(hEdit), 0u) << "the text font outlived the dialog";
}

// What the dialog shows of the host's texts when it opens.
TEST_F(PluginQuery, OpensWithTheHostsTextsAndTheCharacterSelected)
{
    struct Case {
        const char* name;
        const wchar_t* pszChar;   // the host's character text
        std::string description;  // code page 936 bytes
        std::wstring edit;        // the edit box's text
        std::wstring shown;       // the description control's text
    };
    std::string gbkLong;
    std::wstring shownLong = L"\n  ";
    for (int i = 0; i < 5000; ++i) {
        gbkLong += kGbkYong;
        shownLong += L'\u6C38';
    }
    // columns: name, character text, description bytes, edit text, description shown
    const Case cases[] = {
        {"first_ideograph", L"\u6C38\u4E00", "a\r\nb", L"\u6C38", L"\n  a\r\n  b"},
        {"leading_space_empties", L" \u6C38", "", L"", L"\n  "},
        {"ideographic_space_empties", L"\u3000", "x\r\n", L"", L"\n  x\r\n  "},
        {"non_bmp_whole_pair", L"\U00020000\u6C38", "a\nb", L"\U00020000", L"\n  a\nb"},
        {"lone_high_surrogate_alone", L"\xD840\u6C38", "", L"\xD840", L"\n  "},
        {"lone_low_surrogate_alone", L"\xDC00", "", L"\xDC00", L"\n  "},
        {"gbk_description", L"A", std::string(kGbkYong) + "\r\n\r\n", L"A", L"\n  \u6C38\r\n  \r\n  "},
        {"long_description_whole", L"A", gbkLong, L"A", shownLong},
    };
    HostWindow host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opening opening;
        ASSERT_TRUE(OpenAndRead(host.Hwnd(), c.pszChar, c.description.c_str(), L"C:\\nowhere", &opening));
        EXPECT_EQ(opening.edit, c.edit);
        EXPECT_EQ(opening.shown, c.shown);
        EXPECT_TRUE(opening.bEditFocused);
        EXPECT_EQ(opening.selection, std::make_pair(DWORD{0}, static_cast<DWORD>(c.edit.size()))) << "all selected";
    }
}

TEST_F(PluginQuery, InvalidGbkBytesAreReplacedNotCut)
{
    HostWindow host;
    Opening opening;
    // A lead byte without its trail byte at the end.
    ASSERT_TRUE(OpenAndRead(host.Hwnd(), L"A", "a\x81", L"C:\\nowhere", &opening));
    ASSERT_EQ(opening.shown.size(), 5u) << ::testing::PrintToString(opening.shown);
    EXPECT_EQ(opening.shown.substr(0, 4), L"\n  a");
    EXPECT_NE(opening.shown[4], L'\0');
}

TEST_F(PluginQuery, EscapeAndTheCloseBoxEndTheRun)
{
    struct Case {
        const char* name;
        void (*close)(DialogDriver&);
    };
    // columns: name, what the person does
    const Case cases[] = {
        {"escape", [](DialogDriver& d) { d.PressKey(VK_ESCAPE); }},
        {"close_box", [](DialogDriver& d) { d.PressCloseBox(); }},
    };
    HostWindow host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostRun run = RunQuery(host.Hwnd(), L"A", "", L"C:\\nowhere", c.close);
        ASSERT_TRUE(RanAndClosed(run));
        EXPECT_FALSE(IsWindow(run.hDialog));
        EXPECT_TRUE(host.Notifications().empty()) << "closing is no query";
    }
}

TEST_F(PluginQuery, EnterQueriesTheHostAndTheAnswerIsShown)
{
    bool bOpenAfterEnter = false, bNotified = false;
    std::wstring shown;
    HostWindow host;
    host.AnswerWith(L"\u65B0\r\n\u63CF\u8FF0");  // "新\r\n描述"
    const HostRun run = RunQuery(host.Hwnd(), L"A", "", L"C:\\nowhere", [&](DialogDriver& d) {
        d.Type(L"x\u6C38");
        d.PressKey(VK_RETURN);
        bNotified = DialogDriver::WaitUntil([&] { return !host.Notifications().empty(); });
        // A character typed after Enter arrives only if Enter left the dialog open.
        d.Type(L"b");
        bOpenAfterEnter = DialogDriver::WaitUntil([&] { return d.ItemText(IDC_CHAR) == L"x\u6C38b"; });
        shown = d.ItemText(IDC_DESCRIPTION);
        test_support::CloseWithEscape(d);
    });
    ASSERT_TRUE(RanAndClosed(run));
    ASSERT_TRUE(bNotified);
    EXPECT_TRUE(bOpenAfterEnter);
    const std::vector<test_support::HostNotification> notifications = host.Notifications();
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].hDialog, run.hDialog);
    EXPECT_EQ(notifications[0].text, L"\u6C38") << "the last character typed over the selection";
    EXPECT_EQ(host.AnswerResults(), std::vector<LRESULT>{1});
    EXPECT_EQ(shown, L"\n\u65B0\r\n\u63CF\u8FF0") << "shown as the host gave it";
}

// Characters beyond U+FFFF travel whole in message 1257, both ways.
TEST_F(PluginQuery, SurrogatePairsTravelWholeBothWays)
{
    struct Case {
        const char* name;
        const wchar_t* pszTyped;   // typed over the selected character
        const wchar_t* pszSent;    // what the host receives
        const wchar_t* pszAnswer;  // the host's new description
    };
    // columns: name, typed, sent to the host, answer
    const Case cases[] = {
        {"pair_last", L"a\U00020000", L"\U00020000", L"\U00020000 U+20000"},
        {"pair_of_the_last_plane", L"\U0010FFFD", L"\U0010FFFD", L"\U0010FFFD\r\n\U00020001"},
        {"lone_low_surrogate", L"a\xDC00", L"\xDC00", L"\xDC00"},
        {"lone_high_surrogate_after_a_pair", L"\U00020000\xD840", L"\xD840", L"\xD840"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostWindow host;
        host.AnswerWith(c.pszAnswer);
        std::wstring shown;
        const HostRun run = RunQuery(host.Hwnd(), L"A", "", L"C:\\nowhere", [&](DialogDriver& d) {
            d.Type(c.pszTyped);
            DialogDriver::WaitUntil([&] { return d.ItemText(IDC_CHAR) == c.pszTyped; });
            d.PressKey(VK_RETURN);
            DialogDriver::WaitUntil([&] { return !host.AnswerResults().empty(); });
            const std::wstring expected = std::wstring(L"\n") + c.pszAnswer;
            DialogDriver::WaitUntil([&] { return d.ItemText(IDC_DESCRIPTION) == expected; });
            shown = d.ItemText(IDC_DESCRIPTION);
            test_support::CloseWithEscape(d);
        });
        ASSERT_TRUE(RanAndClosed(run));
        const std::vector<test_support::HostNotification> notifications = host.Notifications();
        ASSERT_EQ(notifications.size(), 1u);
        EXPECT_EQ(notifications[0].text, c.pszSent);
        EXPECT_EQ(shown, std::wstring(L"\n") + c.pszAnswer);
    }
}

TEST_F(PluginQuery, WithoutHostWindowEnterSendsNothing)
{
    std::pair<DWORD, DWORD> before, after;
    bool bQueried = false, bOpen = false;
    HostWindow activeWindow;  // active, but not given to query
    const HostRun run = RunQuery(nullptr, L"\u6C38", kGbkYong, L"C:\\nowhere", [&](DialogDriver& d) {
        before = d.Selection(IDC_CHAR);
        d.PressKey(VK_RETURN);
        // The query command drops the selection and puts the caret at the end.
        bQueried = DialogDriver::WaitUntil([&] { return d.Selection(IDC_CHAR) == std::make_pair(DWORD{1}, DWORD{1}); });
        after = d.Selection(IDC_CHAR);
        d.Type(L"b");
        bOpen = DialogDriver::WaitUntil([&] { return d.ItemText(IDC_CHAR) == L"\u6C38b"; });
        test_support::CloseWithEscape(d);
    });
    ASSERT_TRUE(RanAndClosed(run));
    EXPECT_EQ(before, std::make_pair(DWORD{0}, DWORD{1}));
    EXPECT_TRUE(bQueried) << "selection after Enter: " << after.first << ", " << after.second;
    EXPECT_TRUE(bOpen);
    EXPECT_TRUE(activeWindow.Notifications().empty());
}

// The owner is the thread's active window, whatever window the host passes:
// disabled while the dialog runs, enabled after, with the dialog centred on it.
TEST_F(PluginQuery, ActiveWindowOwnsTheDialogWhichIsCentredOnIt)
{
    struct Case {
        const char* name;
        bool bPassHost;  // whether the active window is also the host window given to query
    };
    // columns: name, host window passed
    const Case cases[] = {{"host_passed", true}, {"no_host_passed", false}};
    // Off the screen's centre, so that centring on the screen shows.
    HostWindow host(RECT{40, 60, 740, 560});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hOwner = nullptr;
        bool bOwnerEnabled = true;
        RECT rcDialog{}, rcOwner{};
        const HostRun run = RunQuery(c.bPassHost ? host.Hwnd() : nullptr, L"A", "", L"C:\\nowhere",
                                     [&](DialogDriver& d) {
                                         hOwner = GetWindow(d.Dialog(), GW_OWNER);
                                         bOwnerEnabled = IsWindowEnabled(host.Hwnd()) != FALSE;
                                         GetWindowRect(d.Dialog(), &rcDialog);
                                         GetWindowRect(host.Hwnd(), &rcOwner);
                                         test_support::CloseWithEscape(d);
                                     });
        ASSERT_TRUE(RanAndClosed(run));
        EXPECT_EQ(hOwner, host.Hwnd());
        EXPECT_FALSE(bOwnerEnabled) << "disabled while the dialog runs";
        EXPECT_TRUE(IsWindowEnabled(host.Hwnd())) << "enabled again afterwards";
        EXPECT_NEAR((rcDialog.left + rcDialog.right) / 2, (rcOwner.left + rcOwner.right) / 2, 1);
        EXPECT_NEAR((rcDialog.top + rcDialog.bottom) / 2, (rcOwner.top + rcOwner.bottom) / 2, 1);
    }
}

TEST_F(PluginQuery, WithoutActiveWindowTheDialogIsCentredOnTheWorkArea)
{
    ASSERT_EQ(GetActiveWindow(), nullptr) << "a window of an earlier test is still active";
    HWND hOwner = reinterpret_cast<HWND>(1);
    RECT rcDialog{};
    const HostRun run = RunQuery(nullptr, L"A", "", L"C:\\nowhere", [&](DialogDriver& d) {
        hOwner = GetWindow(d.Dialog(), GW_OWNER);
        GetWindowRect(d.Dialog(), &rcDialog);
        test_support::CloseWithEscape(d);
    });
    ASSERT_TRUE(RanAndClosed(run));
    EXPECT_EQ(hOwner, nullptr);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(GetDesktopWindow(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    EXPECT_NEAR((rcDialog.left + rcDialog.right) / 2, (monitor.rcWork.left + monitor.rcWork.right) / 2, 1);
    EXPECT_NEAR((rcDialog.top + rcDialog.bottom) / 2, (monitor.rcWork.top + monitor.rcWork.bottom) / 2, 1);
}

TEST_F(PluginQuery, NullArgumentsAreEmptyTexts)
{
    struct Case {
        const char* name;
        bool bHost, bChar, bDescription, bBase;  // which arguments are given (the others are null)
        std::wstring edit;
        std::wstring shown;
    };
    // columns: name, host / character / description / base given, edit text, description shown
    const Case cases[] = {
        {"all_null", false, false, false, false, L"", L"\n  "},
        {"null_host", false, true, true, true, L"\u6C38", L"\n  \u6C38"},
        {"null_char", true, false, true, true, L"", L"\n  \u6C38"},
        {"null_description", true, true, false, true, L"\u6C38", L"\n  "},
        {"null_base", true, true, true, false, L"\u6C38", L"\n  \u6C38"},
    };
    BaseFolder base;
    ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"red_3x5"));
    HostWindow host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opening opening;
        ASSERT_TRUE(OpenAndRead(c.bHost ? host.Hwnd() : nullptr, c.bChar ? L"\u6C38" : nullptr,
                                c.bDescription ? kGbkYong : nullptr, c.bBase ? base.Path().c_str() : nullptr, &opening));
        EXPECT_EQ(opening.edit, c.edit);
        EXPECT_EQ(opening.shown, c.shown);
    }
}

TEST_F(PluginQuery, MissingTemplateReturnsOneAtOnce)
{
    const PluginModule withoutResources(L"lumbek_notemplate.dll");
    ASSERT_NE(withoutResources.Query(), nullptr);
    HostWindow host;
    const HostRun run =
        RunQuery(withoutResources, host.Hwnd(), L"A", kGbkYong, L"C:\\nowhere", test_support::CloseWithEscape);
    EXPECT_EQ(run.result, 1);
    EXPECT_FALSE(run.appeared);
    EXPECT_TRUE(run.failure.empty()) << ::testing::PrintToString(run.failure);
    EXPECT_TRUE(IsWindowEnabled(host.Hwnd()));
}

// The harness itself: a script that leaves the dialog open fails the run
// within the time given, and the dialog is closed so that the program goes on.
TEST_F(PluginQuery, DialogLeftOpenFailsTheRunWithoutHanging)
{
    HostWindow host;
    const HostRun run = RunHostCall([&] { return Plugin().Query()(host.Hwnd(), L"A", "", L"C:\\nowhere"); },
                                    [](DialogDriver&) {}, 300);
    EXPECT_TRUE(run.appeared);
    EXPECT_FALSE(run.closed);
    EXPECT_EQ(run.failure, L"the dialog stayed open after the script");
    EXPECT_EQ(run.result, 1);
    EXPECT_FALSE(IsWindow(run.hDialog));
}

// Picture sources that are odd or broken: the dialog opens and closes as usual.
TEST_F(PluginQuery, OddPictureSourcesDoNotDisturbTheRun)
{
    struct Case {
        const char* name;
        std::string mirta;  // content of plugin\mirta.dll, empty: none
        bool bTrailingBackslash;
    };
    BaseFolder library;
    ASSERT_TRUE(test_support::BuildPictureLibrary(library.Plugin(LUMBEK_PICTURE_LIBRARY), {{L'\u6C38', L"red_3x5"}}));
    const std::string libraryBytes = test_support::ReadFileBytes(library.Plugin(LUMBEK_PICTURE_LIBRARY));
    // columns: name, mirta.dll content, base directory ends with a backslash
    const Case cases[] = {
        {"not_a_pe_file", "MZ this is not a library", false},
        {"text_file", "hello", false},
        {"trailing_backslash", libraryBytes, true},
    };
    HostWindow host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseFolder base;
        ASSERT_TRUE(test_support::WriteFileBytes(base.Plugin(LUMBEK_PICTURE_LIBRARY), c.mirta));
        ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"green_7x4"));
        const std::wstring path = base.Path() + (c.bTrailingBackslash ? L"\\" : L"");
        int nViewsOpen = -1;
        const HostRun run = RunQuery(host.Hwnd(), L"\u6C38", kGbkYong, path.c_str(), [&](DialogDriver& d) {
            nViewsOpen = test_support::MappedViewsOf(LUMBEK_PICTURE_LIBRARY);
            test_support::CloseWithEscape(d);
        });
        ASSERT_TRUE(RanAndClosed(run));
        // The doubled backslash still names the library.
        EXPECT_EQ(nViewsOpen, c.bTrailingBackslash ? 1 : 0);
        EXPECT_EQ(test_support::MappedViewsOf(LUMBEK_PICTURE_LIBRARY), 0);
    }
}

// Opening and closing the dialog many times leaves no library mapped, no
// index block, no font and no bitmap behind.
TEST_F(PluginQuery, ManyRunsLeaveNothingBehind)
{
    struct Case {
        const char* name;
        bool bLibrary;         // plugin\mirta.dll present
        const wchar_t* pszChar;
    };
    // columns: name, library present, character
    const Case cases[] = {
        {"library_picture", true, L"\u4E00"},
        {"folder_picture_in_library_mode", true, L"Z"},
        {"folder_mode", false, L"\u4E00"},
    };
    constexpr int kWarmUpRuns = 5;
    constexpr int kRuns = 70;
    // Busy heap bytes that a whole series of runs may add: the heap's own
    // bookkeeping, not a per-run loss (one index copy alone is 602 bytes).
    constexpr size_t kHeapSlack = 4096;

    // A large index, so that a lost copy shows in the heap.
    std::vector<test_support::LibraryPicture> pictures;
    for (wchar_t ch = 0x4E00; ch < 0x4E00 + 300; ++ch)
        pictures.push_back({ch, L"blue_9x9"});
    HostWindow host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseFolder base;
        if (c.bLibrary) {
            ASSERT_TRUE(test_support::BuildPictureLibrary(base.Plugin(LUMBEK_PICTURE_LIBRARY), pictures));
        }
        ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"red_3x5"));
        int nViewsOpen = -1;
        auto runOnce = [&](bool bCountViews) {
            return RunQuery(host.Hwnd(), c.pszChar, kGbkYong, base.Path().c_str(), [&](DialogDriver& d) {
                if (bCountViews)
                    nViewsOpen = test_support::MappedViewsOf(LUMBEK_PICTURE_LIBRARY);
                test_support::CloseWithEscape(d);
            });
        };
        for (int i = 0; i < kWarmUpRuns; ++i)
            ASSERT_TRUE(RanAndClosed(runOnce(false)));
        const int nSlotsBefore = test_support::FreeGdiSlots();
        const size_t nHeapBefore = test_support::HeapBusyBytes();
        const ULONGLONG nStart = GetTickCount64();
        for (int i = 0; i < kRuns; ++i)
            ASSERT_TRUE(RanAndClosed(runOnce(i == kRuns - 1))) << "run " << i;
        const ULONGLONG nElapsed = GetTickCount64() - nStart;
        const int nSlotsAfter = test_support::FreeGdiSlots();
        const size_t nHeapAfter = test_support::HeapBusyBytes();

        EXPECT_EQ(nViewsOpen, c.bLibrary ? 1 : 0) << "mapped while the dialog was open";
        EXPECT_EQ(test_support::MappedViewsOf(LUMBEK_PICTURE_LIBRARY), 0);
        EXPECT_EQ(nSlotsBefore - nSlotsAfter, 0) << "GDI objects lost over " << kRuns << " runs";
        EXPECT_LT(nHeapAfter, nHeapBefore + kHeapSlack)
            << "heap grew by " << static_cast<long long>(nHeapAfter - nHeapBefore) << " bytes over " << kRuns
            << " runs";
        std::printf("[ figures  ] %s: %d runs in %llu ms, GDI %+d objects, heap %+lld bytes\n", c.name, kRuns,
                    nElapsed, nSlotsBefore - nSlotsAfter,
                    static_cast<long long>(nHeapAfter) - static_cast<long long>(nHeapBefore));
    }
}

}  // namespace

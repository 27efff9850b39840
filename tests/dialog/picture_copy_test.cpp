// Copying the picture: from the pane's right-click menu and with Ctrl+Shift+C
// in the edit box, read back from the clipboard exactly: the bitmap with the
// transparent colour on white, and the GIF's own bytes under "GIF". Without
// the character's own picture the menu item is greyed and the key copies
// nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/support/host_harness.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/plugin_runs.h"
#include "lumbek.h"

namespace {

using test_support::BaseFolder;
using test_support::DialogDriver;
using test_support::HostRun;
using test_support::HostWindow;
using test_support::Plugin;
using test_support::RanAndClosed;
using test_support::RunHostCall;

// Pinned: the menu command and its text, "复制图片(&C)" and the key.
constexpr UINT kCopyCommand = 5020;
static_assert(IDM_COPY_PICTURE == kCopyCommand);
const std::wstring kMenuText = L"\u590D\u5236\u56FE\u7247(&C)\tCtrl+Shift+C";
constexpr wchar_t kSentinel[] = L"clipboard before";

// The clipboard's text, its GIF bytes and its packed bitmap, read at once.
struct Clipboard {
    std::wstring text;
    std::string gif;
    std::string dib;
    bool bHasGif = false;
};

std::string BlockBytes(HANDLE hData)
{
    if (hData == nullptr)
        return {};
    const void* p = GlobalLock(hData);
    std::string bytes(static_cast<const char*>(p), GlobalSize(hData));
    GlobalUnlock(hData);
    return bytes;
}

UINT GifFormat()
{
    return RegisterClipboardFormatW(L"GIF");
}

Clipboard ReadClipboard()
{
    Clipboard seen;
    if (!OpenClipboard(nullptr))
        return seen;
    seen.bHasGif = IsClipboardFormatAvailable(GifFormat()) != FALSE;
    seen.gif = BlockBytes(GetClipboardData(GifFormat()));
    seen.dib = BlockBytes(GetClipboardData(CF_DIB));
    if (HANDLE hText = GetClipboardData(CF_UNICODETEXT)) {
        seen.text = static_cast<const wchar_t*>(GlobalLock(hText));
        GlobalUnlock(hText);
    }
    CloseClipboard();
    return seen;
}

void PutSentinelOnClipboard()
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, sizeof(kSentinel));
    std::memcpy(GlobalLock(hText), kSentinel, sizeof(kSentinel));
    GlobalUnlock(hText);
    EXPECT_NE(SetClipboardData(CF_UNICODETEXT, hText), nullptr);
    CloseClipboard();
}

// Differences between a packed 24-bit bottom-up bitmap and the framed
// fixture's picture on white: the frame white, the inside its colour.
std::wstring DibDifferences(const std::string& dib, int w, int h, int inset, COLORREF inner)
{
    if (dib.size() < sizeof(BITMAPINFOHEADER))
        return L"no bitmap";
    BITMAPINFOHEADER header{};
    std::memcpy(&header, dib.data(), sizeof(header));
    if (header.biWidth != w || header.biHeight != h || header.biBitCount != 24 || header.biCompression != BI_RGB)
        return L"header " + std::to_wstring(header.biWidth) + L" x " + std::to_wstring(header.biHeight) + L", " +
               std::to_wstring(header.biBitCount) + L" bits";
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    if (dib.size() < sizeof(header) + stride * h)
        return L"bitmap cut short";
    int nDiffering = 0;
    std::wstring first;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(dib.data() + sizeof(header) + stride * (h - 1 - y));
        for (int x = 0; x < w; ++x) {
            const bool bInside = x >= inset && x < w - inset && y >= inset && y < h - inset;
            const COLORREF expected = bInside ? inner : RGB(255, 255, 255);
            const COLORREF seen = RGB(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
            if (seen != expected && nDiffering++ == 0)
                first = L"first at " + std::to_wstring(x) + L", " + std::to_wstring(y);
        }
    }
    return nDiffering == 0 ? L"" : std::to_wstring(nDiffering) + L" pixels differ, " + first;
}

// Right-click on the pane's middle, posted to the pane as the system
// delivers it, then the menu as a person sees it.
struct MenuSeen {
    bool bShown = false;
    std::wstring text;
    UINT nState = 0;
};

MenuSeen RightClickPaneAndChoose(DialogDriver& d, bool bChoose)
{
    MenuSeen seen;
    HWND hPane = d.Item(IDC_PICTURE);
    RECT rcPane{};
    GetClientRect(hPane, &rcPane);
    const LPARAM at = MAKELPARAM(rcPane.right / 2, rcPane.bottom / 2);
    PostMessageW(hPane, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageW(hPane, WM_RBUTTONUP, 0, at);
    HWND hMenuWindow = nullptr;
    seen.bShown = DialogDriver::WaitUntil([&] {
        hMenuWindow = FindWindowW(L"#32768", nullptr);
        return hMenuWindow != nullptr && IsWindowVisible(hMenuWindow);
    });
    if (!seen.bShown)
        return seen;
    DWORD_PTR nMenu = 0;
    SendMessageTimeoutW(hMenuWindow, MN_GETHMENU, 0, 0, SMTO_ABORTIFHUNG, 2000, &nMenu);
    HMENU hMenu = reinterpret_cast<HMENU>(nMenu);
    wchar_t text[64] = {};
    GetMenuStringW(hMenu, kCopyCommand, text, static_cast<int>(std::size(text)), MF_BYCOMMAND);
    seen.text = text;
    seen.nState = GetMenuState(hMenu, kCopyCommand, MF_BYCOMMAND);
    if (bChoose) {
        // The item is chosen once the menu's loop has highlighted it: a key
        // that arrives before that loop runs may be lost, so Down is posted
        // until some item is highlighted (a slow loop may take two). Then
        // each Up waits for the highlight to move, whatever the load, until
        // the copy item has it.
        const auto Highlighted = [&] {
            for (int i = 0; i < GetMenuItemCount(hMenu); ++i) {
                if ((GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) != 0)
                    return i;
            }
            return -1;
        };
        bool bHighlighted = DialogDriver::WaitUntil([&] {
            PostMessageW(hMenuWindow, WM_KEYDOWN, VK_DOWN, 0);
            return DialogDriver::WaitUntil([&] { return Highlighted() >= 0; }, 300);
        });
        for (int nStep = 0; bHighlighted && nStep < GetMenuItemCount(hMenu); ++nStep) {
            if ((GetMenuState(hMenu, kCopyCommand, MF_BYCOMMAND) & MF_HILITE) != 0)
                break;
            const int nWas = Highlighted();
            PostMessageW(hMenuWindow, WM_KEYDOWN, VK_UP, 0);
            bHighlighted = DialogDriver::WaitUntil([&] { return Highlighted() != nWas; });
        }
        if (bHighlighted && (GetMenuState(hMenu, kCopyCommand, MF_BYCOMMAND) & MF_HILITE) != 0)
            PostMessageW(hMenuWindow, WM_KEYDOWN, VK_RETURN, 0);
    } else {
        PostMessageW(hMenuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    DialogDriver::WaitUntil([&] { return !IsWindow(hMenuWindow) || !IsWindowVisible(hMenuWindow); });
    return seen;
}

// The held keys and C posted to the edit box, the keys held in the dialog
// thread's input state, which this thread shares while attached. Posted
// selections mark when the key, and the character its translation posts
// after it, have been handled; a key that copies the edit box's text needs
// its selection, so for it the clipboard's change is waited for instead.
void PressKeyC(DialogDriver& d, std::initializer_list<int> heldKeys, bool bCopiesText)
{
    HWND hEdit = d.Item(IDC_CHAR);
    const DWORD nSelf = GetCurrentThreadId();
    const DWORD nDialogThread = GetWindowThreadProcessId(d.Dialog(), nullptr);
    ASSERT_TRUE(AttachThreadInput(nSelf, nDialogThread, TRUE));
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    BYTE held[256];
    std::memcpy(held, keys, sizeof(held));
    for (int nKey : heldKeys)
        held[nKey] = 0x80;
    SetKeyboardState(held);
    const DWORD nClipboardBefore = GetClipboardSequenceNumber();
    PostMessageW(hEdit, WM_KEYDOWN, 'C', 1);
    if (bCopiesText) {
        DialogDriver::WaitUntil([&] { return GetClipboardSequenceNumber() != nClipboardBefore; });
    } else {
        PostMessageW(hEdit, EM_SETSEL, 1, 1);
        DialogDriver::WaitUntil([&] { return d.Selection(IDC_CHAR) == std::make_pair(DWORD{1}, DWORD{1}); });
    }
    SetKeyboardState(keys);
    PostMessageW(hEdit, EM_SETSEL, 0, 0);
    DialogDriver::WaitUntil([&] { return d.Selection(IDC_CHAR) == std::make_pair(DWORD{0}, DWORD{0}); });
    AttachThreadInput(nSelf, nDialogThread, FALSE);
}

// The menu, Ctrl+Shift+C, the same with Alt held too (not the copy key),
// and Ctrl+C (the edit box copies its selected text).
enum class Way { Menu, Key, KeyWithAlt, ControlC };

struct CopyCase {
    const char* name;
    Way way;
    const wchar_t* pszChar;     // opened with; 永 is in the library, 𠀀 and blank.gif in the folder
    const wchar_t* pszFixture;  // the picture copied, null: nothing to copy
    int inset;
    COLORREF inner;
    bool bBlank = true;                // blank.gif in the folder
    const wchar_t* pszText = nullptr;  // the text copied instead, if any
};

class PictureCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(PictureCopy, GivesTheBitmapOnWhiteAndTheGifBytesOrNothing)
{
    const CopyCase& c = GetParam();
    ASSERT_NE(Plugin().Query(), nullptr);
    BaseFolder base;
    ASSERT_TRUE(test_support::BuildPictureLibrary(base.Plugin(LUMBEK_PICTURE_LIBRARY), {{L'\u6C38', L"framed_40x20"}}));
    ASSERT_TRUE(base.AddFolderPicture(L"\U00020000.gif", L"framed_600x300"));
    // 30 pixels a row: 90 bytes, padded to 92 in a packed bitmap.
    ASSERT_TRUE(base.AddFolderPicture(L"\u5947.gif", L"framed_30x12"));
    if (c.bBlank) {
        ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"black_2x7"));
    }
    PutSentinelOnClipboard();

    HostWindow host;
    MenuSeen menu;
    const HostRun run =
        RunHostCall([&] { return Plugin().Query()(host.Hwnd(), c.pszChar, "", base.Path().c_str()); },
                    [&](DialogDriver& d) {
                        if (c.way == Way::Menu)
                            menu = RightClickPaneAndChoose(d, c.pszFixture != nullptr);
                        else if (c.way == Way::Key)
                            PressKeyC(d, {VK_CONTROL, VK_LCONTROL, VK_SHIFT, VK_LSHIFT}, false);
                        else if (c.way == Way::KeyWithAlt)
                            PressKeyC(d, {VK_CONTROL, VK_LCONTROL, VK_SHIFT, VK_LSHIFT, VK_MENU, VK_LMENU}, false);
                        else
                            PressKeyC(d, {VK_CONTROL, VK_LCONTROL}, true);
                        if (c.pszFixture != nullptr)
                            // Asked without opening the clipboard, which the copy itself
                            // must open.
                            DialogDriver::WaitUntil([] { return IsClipboardFormatAvailable(GifFormat()) != FALSE; });
                        test_support::CloseWithEscape(d);
                    },
                    8000);
    ASSERT_TRUE(RanAndClosed(run));

    const Clipboard seen = ReadClipboard();
    if (c.way == Way::Menu) {
        EXPECT_TRUE(menu.bShown);
        EXPECT_EQ(menu.text, kMenuText);
        EXPECT_EQ(menu.nState & MF_GRAYED, c.pszFixture != nullptr ? 0u : UINT{MF_GRAYED});
    }
    if (c.pszText != nullptr) {
        EXPECT_EQ(seen.text, c.pszText);
        EXPECT_FALSE(seen.bHasGif);
        return;
    }
    if (c.pszFixture == nullptr) {
        EXPECT_EQ(seen.text, kSentinel) << "the clipboard was changed";
        EXPECT_FALSE(seen.bHasGif);
        return;
    }
    EXPECT_TRUE(seen.bHasGif);
    EXPECT_TRUE(seen.gif == test_support::FixtureGif(c.pszFixture)) << "the GIF's bytes, " << seen.gif.size();
    const SIZE size = test_support::FixtureGifSize(c.pszFixture);
    EXPECT_EQ(DibDifferences(seen.dib, size.cx, size.cy, c.inset, c.inner), L"");
    EXPECT_EQ(seen.text, L"") << "the text is replaced";
}

// columns: name, how, character, picture copied (null: none), its frame, its inside, blank.gif, text copied
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureCopy,
    ::testing::Values(CopyCase{"menu_library_picture", Way::Menu, L"\u6C38", L"framed_40x20", 4, RGB(0, 0, 128)},
                      CopyCase{"key_library_picture", Way::Key, L"\u6C38", L"framed_40x20", 4, RGB(0, 0, 128)},
                      CopyCase{"key_whole_picture_larger_than_the_pane", Way::Key, L"\U00020000", L"framed_600x300", 20,
                               RGB(128, 0, 0)},
                      CopyCase{"key_odd_width_rows_padded", Way::Key, L"\u5947", L"framed_30x12", 3, RGB(0, 128, 0)},
                      CopyCase{"key_with_alt_is_not_the_copy_key", Way::KeyWithAlt, L"\u6C38", nullptr, 0, 0},
                      CopyCase{"control_c_copies_the_edit_text", Way::ControlC, L"\u6C38", nullptr, 0, 0, true,
                               L"\u6C38"},
                      CopyCase{"menu_greyed_for_blank_gif", Way::Menu, L"Z", nullptr, 0, 0},
                      CopyCase{"key_copies_nothing_for_blank_gif", Way::Key, L"Z", nullptr, 0, 0},
                      CopyCase{"menu_greyed_with_no_picture", Way::Menu, L"Z", nullptr, 0, 0, false},
                      CopyCase{"key_copies_nothing_with_no_picture", Way::Key, L"Z", nullptr, 0, 0, false}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

}  // namespace

// The picture pane's accessible name: which character's picture it shows,
// or that none could be shown, in the dialog's language, renewed by every
// lookup. Read where the platform's accessibility proxy gives it, otherwise
// from the control's text, which is what that proxy names a static by.

#include <gtest/gtest.h>

#include <oleacc.h>

#include <string>

#include "framework/scoped_handle.h"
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

// The names as the dialog's language gives them: "“永”的图片" (the picture
// of 永), "无法显示“Z”的图片" (the picture of Z cannot be shown), "无图片"
// (no picture).
std::wstring PictureOf(const std::wstring& ch)
{
    return L"\u201C" + ch + L"\u201D\u7684\u56FE\u7247";
}
std::wstring NoPictureOf(const std::wstring& ch)
{
    return L"\u65E0\u6CD5\u663E\u793A\u201C" + ch + L"\u201D\u7684\u56FE\u7247";
}
const std::wstring kNothing = L"\u65E0\u56FE\u7247";

// Whether the platform's proxy answered: under Wine 8 it does not for any
// control (E_NOINTERFACE), on Windows it names a static by its text.
struct Name {
    std::wstring text;
    bool bFromProxy = false;
};

Name AccessibleName(HWND hWnd)
{
    Name name;
    CScopedComPtr<IAccessible> accessible;
    if (SUCCEEDED(AccessibleObjectFromWindow(hWnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                             reinterpret_cast<void**>(accessible.Put()))) &&
        accessible.IsValid()) {
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR bstrName = nullptr;
        if (SUCCEEDED(accessible.Get()->get_accName(self, &bstrName)) && bstrName != nullptr) {
            name.text = bstrName;
            name.bFromProxy = true;
            SysFreeString(bstrName);
        }
    }
    if (!name.bFromProxy) {
        wchar_t buffer[256] = {};
        GetWindowTextW(hWnd, buffer, static_cast<int>(std::size(buffer)));
        name.text = buffer;
    }
    return name;
}

struct NameCase {
    const char* name;
    const wchar_t* pszOpened;  // the host's character
    const wchar_t* pszTyped;   // then typed over it and Enter pressed; null: nothing typed
    bool bHost;                // a host window given
    bool bBlank;               // blank.gif in the picture folder
    std::wstring expected;     // the pane's name at the end
};

class PaneName : public ::testing::TestWithParam<NameCase> {};

TEST_P(PaneName, SaysWhichCharactersPictureIsShownOrThatNoneCould)
{
    const NameCase& c = GetParam();
    ASSERT_NE(Plugin().Query(), nullptr);
    // The library holds 永; the folder holds 𠀀 by its whole name.
    BaseFolder base;
    ASSERT_TRUE(test_support::BuildPictureLibrary(base.Plugin(LUMBEK_PICTURE_LIBRARY), {{L'\u6C38', L"framed_40x20"}}));
    ASSERT_TRUE(base.AddFolderPicture(L"\U00020000.gif", L"blue_9x9"));
    if (c.bBlank) {
        ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"black_2x7"));
    }

    HostWindow host;
    Name seen;
    const HostRun run = RunHostCall(
        [&] { return Plugin().Query()(c.bHost ? host.Hwnd() : nullptr, c.pszOpened, "", base.Path().c_str()); },
        [&](DialogDriver& d) {
            if (c.pszTyped != nullptr) {
                HWND hEdit = d.Item(IDC_CHAR);
                if (*c.pszTyped == L'\0') {
                    PostMessageW(hEdit, WM_CHAR, VK_BACK, 1);
                } else {
                    d.Type(c.pszTyped);
                }
                DialogDriver::WaitUntil([&] { return d.ItemText(IDC_CHAR) == c.pszTyped; });
                d.PressKey(VK_RETURN);
            }
            DialogDriver::WaitUntil([&] { return AccessibleName(d.Item(IDC_PICTURE)).text == c.expected; });
            seen = AccessibleName(d.Item(IDC_PICTURE));
            test_support::CloseWithEscape(d);
        });
    ASSERT_TRUE(RanAndClosed(run));
    EXPECT_EQ(seen.text, c.expected) << (seen.bFromProxy ? "from the accessibility proxy" : "from the pane's text");
}

// columns: name, opened with, typed then Enter, host window, blank.gif, name
INSTANTIATE_TEST_SUITE_P(
    Cases, PaneName,
    ::testing::Values(
        NameCase{"library_picture", L"\u6C38", nullptr, true, false, PictureOf(L"\u6C38")},
        NameCase{"folder_picture_beyond_the_bmp", L"\U00020000", nullptr, true, false, PictureOf(L"\U00020000")},
        NameCase{"no_picture_anywhere", L"Z", nullptr, true, false, NoPictureOf(L"Z")},
        NameCase{"blank_gif_is_no_picture_of_it", L"Z", nullptr, true, true, NoPictureOf(L"Z")},
        NameCase{"without_host_nothing_is_loaded", L"\u6C38", nullptr, false, false, NoPictureOf(L"\u6C38")},
        NameCase{"host_text_of_white_space", L" \u6C38", nullptr, true, true, kNothing},
        NameCase{"lookup_renews_it", L"Z", L"\u6C38", true, false, PictureOf(L"\u6C38")},
        NameCase{"lookup_that_fails_renews_it", L"\u6C38", L"Z", true, false, NoPictureOf(L"Z")},
        NameCase{"lookup_of_a_pair", L"\u6C38", L"a\U00020000", true, false, PictureOf(L"\U00020000")},
        NameCase{"lookup_of_a_trailing_space", L"\u6C38", L"\u6C38 ", true, false, kNothing},
        NameCase{"lookup_of_an_empty_edit_box", L"\u6C38", L"", true, true, kNothing}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

}  // namespace

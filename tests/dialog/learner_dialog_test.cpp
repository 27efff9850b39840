// The learner's controls in the real dialog, driven from a host window: the
// keys posted to the edit box while it keeps the focus, the pane's menu
// opened by a right-click, the menu key and Shift+F10 and read item by
// item, the tooltip's text, the pane read back pixel by pixel, and the
// settings kept for the next dialog and the next process.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "pictures/stroke_transform.h"
#include "res/resource.h"
#include "tests/dialog/pane_snapshot.h"
#include "tests/support/host_harness.h"
#include "tests/support/paths.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/plugin_runs.h"
#include "lumbek.h"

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

// Pinned: the commands of the pane's menu and its keys.
static_assert(IDM_COPY_PICTURE == 5020 && IDM_PAUSE == 5021 && IDM_REPLAY == 5022 && IDM_NEXT_STROKE == 5023 &&
              IDM_PREVIOUS_STROKE == 5024 && IDM_SPEED_SLOW == 5025 && IDM_SPEED_NORMAL == 5026 &&
              IDM_SPEED_FAST == 5027 && IDM_RADICAL_COLOUR == 5028 && IDM_GRID_NONE == 5029 &&
              IDM_GRID_TIAN == 5030 && IDM_GRID_MI == 5031);

// Two strokes unlike each other and their mirror images: a bar across the
// upper part, then a post down the left, which is the radical.
constexpr char kStrokes[] = R"({"strokes": [
  "M 200 700 L 800 700 L 800 620 L 200 620 Z",
  "M 250 600 L 330 600 L 330 100 L 250 100 Z"],
  "medians": [[[220, 660], [780, 660]], [[290, 590], [290, 110]]],
  "radStrokes": [1]})";
constexpr wchar_t kChar[] = L"\u6C38";  // 永

constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kPreview = RGB(0xB8, 0xB8, 0xB8);
constexpr COLORREF kRadical = RGB(0x1F, 0x5F, 0xBF);

const PaneReader& Reader()
{
    static PaneReader reader;
    return reader;
}

// The user's settings key, as the dialog reads it, saved before the test and
// put back after it: the dialog has no other place to keep them.
class SavedSettings {
public:
    SavedSettings()
    {
        m_bHad = RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &m_hKey) == ERROR_SUCCESS;
        if (m_bHad) {
            for (const wchar_t* pszName : {L"Speed", L"RadicalColour", L"Grid"}) {
                Value value{pszName};
                DWORD nBytes = sizeof(value.bytes);
                value.bPresent = RegQueryValueExW(m_hKey, pszName, nullptr, &value.nType, value.bytes, &nBytes) ==
                                 ERROR_SUCCESS;
                value.nBytes = nBytes;
                m_values.push_back(value);
            }
            RegCloseKey(m_hKey);
        }
        Clear();
    }
    ~SavedSettings()
    {
        Clear();
        if (!m_bHad)
            return;
        HKEY hKey = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey, nullptr) !=
            ERROR_SUCCESS)
            return;
        for (const Value& value : m_values) {
            if (value.bPresent)
                RegSetValueExW(hKey, value.pszName, 0, value.nType, value.bytes, value.nBytes);
        }
        RegCloseKey(hKey);
    }
    SavedSettings(const SavedSettings&) = delete;
    SavedSettings& operator=(const SavedSettings&) = delete;

    static void Clear() { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }
    static void Write(const wchar_t* pszName, DWORD nType, const void* pData, DWORD nBytes)
    {
        HKEY hKey = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(hKey, pszName, 0, nType, static_cast<const BYTE*>(pData), nBytes);
        RegCloseKey(hKey);
    }
    // The DWORD stored, or -1.
    static long long Read(const wchar_t* pszName)
    {
        DWORD nValue = 0;
        DWORD nBytes = sizeof(nValue);
        if (RegGetValueW(HKEY_CURRENT_USER, kKey, pszName, RRF_RT_REG_DWORD, nullptr, &nValue, &nBytes) !=
            ERROR_SUCCESS)
            return -1;
        return nValue;
    }

private:
    static constexpr const wchar_t* kKey = L"Software\\lumbek";
    struct Value {
        const wchar_t* pszName;
        bool bPresent = false;
        DWORD nType = 0;
        BYTE bytes[64] = {};
        DWORD nBytes = 0;
    };
    bool m_bHad = false;
    HKEY m_hKey = nullptr;
    std::vector<Value> m_values;
};

// Returns once the dialog's thread has handled every message posted to the
// edit box before this call: posted messages are taken in order, and the
// edit box's text limit, set to a new number, tells when that one was.
void WaitForEdit(const DialogDriver& d)
{
    static unsigned s_nTicket = 100000;
    const unsigned nTicket = ++s_nTicket;
    HWND hEdit = d.Item(IDC_CHAR);
    PostMessageW(hEdit, EM_SETLIMITTEXT, nTicket, 0);
    DialogDriver::WaitUntil([&] {
        DWORD_PTR nLimit = 0;
        SendMessageTimeoutW(hEdit, EM_GETLIMITTEXT, 0, 0, SMTO_NORMAL, 1000, &nLimit);
        return nLimit == nTicket;
    });
}

// A key posted to the edit box with these keys held in the dialog thread's
// input state (shared with this thread while attached), then waited for.
void PressInEdit(const DialogDriver& d, std::initializer_list<int> heldKeys, UINT nKey, bool bSystemKey = false)
{
    HWND hEdit = d.Item(IDC_CHAR);
    const DWORD nSelf = GetCurrentThreadId();
    const DWORD nDialogThread = GetWindowThreadProcessId(d.Dialog(), nullptr);
    AttachThreadInput(nSelf, nDialogThread, TRUE);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    BYTE held[256];
    std::memcpy(held, keys, sizeof(held));
    for (int nHeld : heldKeys)
        held[nHeld] = 0x80;
    SetKeyboardState(held);
    const LPARAM nScan = static_cast<LPARAM>(MapVirtualKeyW(nKey, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(hEdit, bSystemKey ? WM_SYSKEYDOWN : WM_KEYDOWN, nKey, 1 | nScan);
    PostMessageW(hEdit, bSystemKey ? WM_SYSKEYUP : WM_KEYUP, nKey, 1 | nScan | 0xC0000000);
    WaitForEdit(d);
    SetKeyboardState(keys);
    AttachThreadInput(nSelf, nDialogThread, FALSE);
}

// The control character that the keyboard's translation posts after a Ctrl
// chord, as it would come.
void PostChar(const DialogDriver& d, wchar_t ch)
{
    PostMessageW(d.Item(IDC_CHAR), WM_CHAR, ch, 1);
    WaitForEdit(d);
}

struct MenuItemSeen {
    UINT nId = 0;  // 0: a separator
    std::wstring text;
    UINT nState = 0;
    bool bRadio = false;
};

// How a person opens the pane's menu.
enum class MenuWay { RightClick, MenuKey, ShiftF10 };

const char* NameOf(MenuWay way)
{
    return way == MenuWay::RightClick ? "right-click" : way == MenuWay::MenuKey ? "menu key" : "Shift+F10";
}

// Opens the pane's menu, reads every item, and closes it with Escape, or
// chooses the item whose letter is chChoose. Empty when no menu showed.
std::vector<MenuItemSeen> OpenMenu(const DialogDriver& d, MenuWay way, wchar_t chChoose = 0)
{
    std::vector<MenuItemSeen> items;
    HWND hPane = d.Item(IDC_PICTURE);
    if (way == MenuWay::RightClick) {
        RECT rc{};
        GetClientRect(hPane, &rc);
        const LPARAM at = MAKELPARAM(rc.right / 2, rc.bottom / 2);
        PostMessageW(hPane, WM_RBUTTONDOWN, MK_RBUTTON, at);
        PostMessageW(hPane, WM_RBUTTONUP, 0, at);
    } else {
        // Posted without a wait: the menu's own loop takes over the thread.
        HWND hEdit = d.Item(IDC_CHAR);
        const DWORD nSelf = GetCurrentThreadId();
        const DWORD nDialogThread = GetWindowThreadProcessId(d.Dialog(), nullptr);
        AttachThreadInput(nSelf, nDialogThread, TRUE);
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        BYTE held[256];
        std::memcpy(held, keys, sizeof(held));
        if (way == MenuWay::ShiftF10)
            held[VK_SHIFT] = held[VK_LSHIFT] = 0x80;
        SetKeyboardState(held);
        const UINT nKey = way == MenuWay::ShiftF10 ? VK_F10 : VK_APPS;
        const UINT nDown = way == MenuWay::ShiftF10 ? WM_SYSKEYDOWN : WM_KEYDOWN;
        const LPARAM nScan = static_cast<LPARAM>(MapVirtualKeyW(nKey, MAPVK_VK_TO_VSC)) << 16;
        PostMessageW(hEdit, nDown, nKey, 1 | nScan);
        PostMessageW(hEdit, nDown + 1, nKey, 1 | nScan | 0xC0000000);
        // Held until the menu shows, which is once the edit box has taken
        // the key: Wine may keep a hidden menu window from before.
        DialogDriver::WaitUntil([] {
            HWND hMenu = FindWindowW(L"#32768", nullptr);
            return hMenu != nullptr && IsWindowVisible(hMenu);
        });
        SetKeyboardState(keys);
        AttachThreadInput(nSelf, nDialogThread, FALSE);
    }
    HWND hMenuWindow = nullptr;
    if (!DialogDriver::WaitUntil([&] {
            hMenuWindow = FindWindowW(L"#32768", nullptr);
            return hMenuWindow != nullptr && IsWindowVisible(hMenuWindow);
        }))
        return items;
    DWORD_PTR nMenu = 0;
    SendMessageTimeoutW(hMenuWindow, MN_GETHMENU, 0, 0, SMTO_ABORTIFHUNG, 2000, &nMenu);
    HMENU hMenu = reinterpret_cast<HMENU>(nMenu);
    const int nCount = GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        wchar_t text[128] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = static_cast<UINT>(std::size(text));
        GetMenuItemInfoW(hMenu, static_cast<UINT>(i), TRUE, &info);
        MenuItemSeen item;
        item.nId = (info.fType & MFT_SEPARATOR) != 0 ? 0 : info.wID;
        item.text = text;
        item.nState = info.fState;
        item.bRadio = (info.fType & MFT_RADIOCHECK) != 0;
        items.push_back(item);
    }
    if (chChoose != 0) {
        // The item's letter, as a person types it in the open menu.
        PostMessageW(hMenuWindow, WM_CHAR, chChoose, 1);
    } else {
        PostMessageW(hMenuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    DialogDriver::WaitUntil([&] { return !IsWindow(hMenuWindow) || !IsWindowVisible(hMenuWindow); });
    return items;
}

const MenuItemSeen* Find(const std::vector<MenuItemSeen>& items, UINT nId)
{
    for (const MenuItemSeen& item : items) {
        if (item.nId == nId)
            return &item;
    }
    return nullptr;
}

bool Checked(const std::vector<MenuItemSeen>& items, UINT nId)
{
    const MenuItemSeen* pItem = Find(items, nId);
    return pItem != nullptr && (pItem->nState & MFS_CHECKED) != 0;
}

// The checks a person sees: the speed, the radical, the grid and the pause.
struct Checks {
    UINT nSpeed = 0;
    bool bRadical = false;
    UINT nGrid = 0;
    bool bPaused = false;
    friend bool operator==(const Checks& a, const Checks& b)
    {
        return a.nSpeed == b.nSpeed && a.bRadical == b.bRadical && a.nGrid == b.nGrid && a.bPaused == b.bPaused;
    }
};

std::ostream& operator<<(std::ostream& out, const Checks& c)
{
    return out << "speed " << c.nSpeed << ", radical " << c.bRadical << ", grid " << c.nGrid << ", paused "
               << c.bPaused;
}

Checks ChecksOf(const std::vector<MenuItemSeen>& items)
{
    Checks checks;
    for (UINT nId : {IDM_SPEED_SLOW, IDM_SPEED_NORMAL, IDM_SPEED_FAST}) {
        if (Checked(items, nId))
            checks.nSpeed = checks.nSpeed == 0 ? nId : 1;  // 1: more than one checked
    }
    for (UINT nId : {IDM_GRID_NONE, IDM_GRID_TIAN, IDM_GRID_MI}) {
        if (Checked(items, nId))
            checks.nGrid = checks.nGrid == 0 ? nId : 1;
    }
    checks.bRadical = Checked(items, IDM_RADICAL_COLOUR);
    checks.bPaused = Checked(items, IDM_PAUSE);
    return checks;
}

// The pixel under a point of the stroke data's frame in the pane as read.
COLORREF AtUnits(const PaneImage& seen, float x, float y)
{
    if (seen.width < 3 || seen.height < 3)
        return CLR_INVALID;
    const pictures::FrameToPixels t = pictures::PaneTransform(seen.width - 2, seen.height - 2, 96);
    const pictures::RasterPoint p = t({x, y});
    return seen.At(1 + static_cast<int>(p.x), 1 + static_cast<int>(p.y));
}

// The pane's lower right corner, where the counter is drawn: a quarter of
// its width and half its height, clear of the character.
std::vector<COLORREF> Corner(const PaneImage& seen)
{
    std::vector<COLORREF> corner;
    for (int y = seen.height / 2; y < seen.height - 1; ++y) {
        for (int x = seen.width * 3 / 4; x < seen.width - 1; ++x)
            corner.push_back(seen.At(x, y));
    }
    return corner;
}

int CountOf(const std::vector<COLORREF>& pixels, COLORREF colour)
{
    int n = 0;
    for (COLORREF c : pixels)
        n += c == colour ? 1 : 0;
    return n;
}

// The counter's text colour (dialog/stroke_counter.h), pinned.
constexpr COLORREF kCounterColour = RGB(89, 89, 89);

class LearnerDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(Plugin().Query(), nullptr) << "lumbek.dll or its export is missing";
        Reader();
        // The picture makes the folder the stroke file is written into.
        ASSERT_TRUE(m_base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"black_2x7"));
        ASSERT_TRUE(test_support::WriteFileBytes(m_base.Compose(std::wstring(kChar) + L".json"), kStrokes));
    }

    HostRun Run(const std::function<void(DialogDriver&)>& script)
    {
        HostWindow host;
        return RunHostCall([&] { return Plugin().Query()(host.Hwnd(), kChar, "", m_base.Path().c_str()); }, script,
                           20000);
    }

    SavedSettings m_saved;
    BaseFolder m_base;
};

// What the script saw at one step, asserted on the main thread.
struct StepSeen {
    std::string step;
    COLORREF bar = 0, post = 0;
    std::vector<COLORREF> corner;
    std::wstring name, text;
};

StepSeen See(const DialogDriver& d, const std::string& step)
{
    StepSeen seen;
    seen.step = step;
    test_support::PaintNow(d);
    const PaneImage image = Reader().Read(d.Item(IDC_PICTURE));
    seen.bar = AtUnits(image, 760, 660);
    seen.post = AtUnits(image, 290, 140);
    seen.corner = Corner(image);
    seen.name = d.ItemText(IDC_PICTURE);
    seen.text = d.ItemText(IDC_CHAR);
    return seen;
}

TEST_F(LearnerDialogTest, PageKeysStepStrokeByStrokeWithTheNumberWhileTheEditKeepsItsText)
{
    std::vector<StepSeen> steps;
    HWND hFocus = nullptr, hEdit = nullptr;
    std::pair<DWORD, DWORD> selection{};
    const HostRun run = Run([&](DialogDriver& d) {
        hEdit = d.Item(IDC_CHAR);
        PostMessageW(hEdit, EM_SETSEL, 0, 0);
        PressInEdit(d, {}, VK_NEXT);
        steps.push_back(See(d, "Page Down: the first stroke"));
        PressInEdit(d, {}, VK_NEXT);
        steps.push_back(See(d, "Page Down: the second stroke"));
        PressInEdit(d, {}, VK_NEXT);
        steps.push_back(See(d, "Page Down at the end: from the first again"));
        PressInEdit(d, {}, VK_PRIOR);
        steps.push_back(See(d, "Page Up: back to none"));
        PressInEdit(d, {}, VK_NEXT);
        PressInEdit(d, {}, VK_NEXT);
        PressInEdit(d, {}, VK_PRIOR);
        steps.push_back(See(d, "Page Up from the second: the first"));
        selection = d.Selection(IDC_CHAR);
        hFocus = d.Focus();
        test_support::CloseWithEscape(d);
    });
    ASSERT_TRUE(RanAndClosed(run));
    EXPECT_EQ(hFocus, hEdit) << "the edit box lost the focus";
    EXPECT_EQ(selection, std::make_pair(DWORD{0}, DWORD{0})) << "the edit box moved its caret on a page key";
    // "“永”的笔顺，共2笔，已暂停": 永's strokes, 2 of them, paused.
    const std::wstring kPausedName =
        L"\u201C\u6C38\u201D\u7684\u7B14\u987A\uFF0C\u5171" L"2\u7B14\uFF0C\u5DF2\u6682\u505C";
    // columns: bar, post
    const std::pair<COLORREF, COLORREF> expected[] = {
        {kInk, kPreview}, {kInk, kInk}, {kInk, kPreview}, {kPreview, kPreview}, {kInk, kPreview}};
    ASSERT_EQ(steps.size(), std::size(expected));
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].step);
        EXPECT_EQ(steps[i].bar, expected[i].first);
        EXPECT_EQ(steps[i].post, expected[i].second);
        EXPECT_EQ(steps[i].name, kPausedName);
        EXPECT_EQ(steps[i].text, kChar);
        EXPECT_GT(CountOf(steps[i].corner, kCounterColour), 0) << "no counter drawn";
    }
    // The counter says which stroke: the same number gives the same corner,
    // another number another one ("1 / 2", "2 / 2", "1 / 2", "0 / 2", "1 / 2").
    EXPECT_EQ(steps[0].corner, steps[2].corner);
    EXPECT_EQ(steps[0].corner, steps[4].corner);
    EXPECT_NE(steps[0].corner, steps[1].corner);
    EXPECT_NE(steps[0].corner, steps[3].corner);
    EXPECT_NE(steps[1].corner, steps[3].corner);
}

TEST_F(LearnerDialogTest, PauseKeyPausesAndResumesAndTheCounterGoesOnceTheStrokesStandWhole)
{
    std::vector<StepSeen> steps;
    std::vector<Checks> checks;
    bool bEnded = false;
    const HostRun run = Run([&](DialogDriver& d) {
        PressInEdit(d, {}, VK_PAUSE);
        steps.push_back(See(d, "paused"));
        checks.push_back(ChecksOf(OpenMenu(d, MenuWay::RightClick)));
        PressInEdit(d, {}, VK_PAUSE);
        steps.push_back(See(d, "resumed"));
        checks.push_back(ChecksOf(OpenMenu(d, MenuWay::RightClick)));
        // Played to its end: fast, about 1.2 s at normal speed.
        PressInEdit(d, {VK_CONTROL, VK_LCONTROL}, '3');
        bEnded = DialogDriver::WaitUntil(
            [&] {
                const StepSeen seen = See(d, "playing");
                return seen.post == kInk && CountOf(seen.corner, kCounterColour) == 0;
            },
            8000);
        steps.push_back(See(d, "ended"));
        test_support::CloseWithEscape(d);
    });
    ASSERT_TRUE(RanAndClosed(run));
    ASSERT_EQ(steps.size(), 3u);
    const std::wstring kName = L"\u201C\u6C38\u201D\u7684\u7B14\u987A\uFF0C\u5171" L"2\u7B14";
    EXPECT_EQ(steps[0].name, kName + L"\uFF0C\u5DF2\u6682\u505C");
    EXPECT_EQ(steps[1].name, kName);
    EXPECT_EQ(steps[0].text, kChar);
    EXPECT_GT(CountOf(steps[0].corner, kCounterColour), 0);
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_TRUE(checks[0].bPaused);
    EXPECT_FALSE(checks[1].bPaused);
    EXPECT_TRUE(bEnded) << "the strokes did not stand whole without a counter";
    EXPECT_EQ(steps[2].bar, kInk);
    EXPECT_EQ(steps[2].name, kName);
}

// Each key of a setting, posted to the edit box with the control character
// its translation makes after it, and the menu's checks read after it.
struct SettingKeyCase {
    const char* name;
    int nKey;
    wchar_t chControl;  // what Ctrl and the key translate to, 0: nothing
    Checks after;
};

TEST_F(LearnerDialogTest, SettingKeysChangeTheMenusChecksAndTheEditBoxTakesNoCharacter)
{
    // columns: name, key with Ctrl, its control character, the checks after
    // it (each case starting where the one before left)
    const SettingKeyCase cases[] = {
        {"ctrl_1_slow", '1', 0, {IDM_SPEED_SLOW, false, IDM_GRID_NONE}},
        {"ctrl_3_fast", '3', 0, {IDM_SPEED_FAST, false, IDM_GRID_NONE}},
        {"ctrl_r_radical_on", 'R', 0x12, {IDM_SPEED_FAST, true, IDM_GRID_NONE}},
        {"ctrl_g_tian", 'G', 0x07, {IDM_SPEED_FAST, true, IDM_GRID_TIAN}},
        {"ctrl_g_mi", 'G', 0x07, {IDM_SPEED_FAST, true, IDM_GRID_MI}},
        {"ctrl_g_none_again", 'G', 0x07, {IDM_SPEED_FAST, true, IDM_GRID_NONE}},
        {"ctrl_r_radical_off", 'R', 0x12, {IDM_SPEED_FAST, false, IDM_GRID_NONE}},
        {"ctrl_2_normal", '2', 0, {IDM_SPEED_NORMAL, false, IDM_GRID_NONE}},
    };
    std::vector<Checks> seen;
    std::vector<std::wstring> texts;
    std::wstring typed;
    const HostRun run = Run([&](DialogDriver& d) {
        // Paused first, so that the pause's check stays the same throughout.
        PressInEdit(d, {}, VK_PAUSE);
        for (const SettingKeyCase& c : cases) {
            PressInEdit(d, {VK_CONTROL, VK_LCONTROL}, static_cast<UINT>(c.nKey));
            if (c.chControl != 0)
                PostChar(d, c.chControl);
            seen.push_back(ChecksOf(OpenMenu(d, MenuWay::RightClick)));
            texts.push_back(d.ItemText(IDC_CHAR));
        }
        // Typing still types.
        PostMessageW(d.Item(IDC_CHAR), EM_SETSEL, 0, -1);
        d.Type(L"\u4EBA");
        DialogDriver::WaitUntil([&] { return d.ItemText(IDC_CHAR) == L"\u4EBA"; });
        typed = d.ItemText(IDC_CHAR);
        test_support::CloseWithEscape(d);
    });
    ASSERT_TRUE(RanAndClosed(run));
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        Checks expected = cases[i].after;
        expected.bPaused = true;
        EXPECT_EQ(seen[i], expected);
        EXPECT_EQ(texts[i], kChar) << "the edit box took a character";
    }
    EXPECT_EQ(typed, L"\u4EBA");
}

TEST_F(LearnerDialogTest, TheMenuListsEveryControlWithItsKeyFromTheMouseAndTheKeyboard)
{
    // columns: command, text ("&" marks the letter, the key after the tab)
    const std::pair<UINT, std::wstring> kItems[] = {
        {IDM_COPY_PICTURE, L"\u590D\u5236\u56FE\u7247(&C)\tCtrl+Shift+C"},
        {0, L""},
        {IDM_PAUSE, L"\u6682\u505C(&P)\tPause"},
        {IDM_REPLAY, L"\u91CD\u64AD(&R)\tEnter"},
        {IDM_NEXT_STROKE, L"\u4E0B\u4E00\u7B14(&N)\tPage Down"},
        {IDM_PREVIOUS_STROKE, L"\u4E0A\u4E00\u7B14(&B)\tPage Up"},
        {0, L""},
        {IDM_SPEED_SLOW, L"\u6162\u901F(&1)\tCtrl+1"},
        {IDM_SPEED_NORMAL, L"\u6B63\u5E38\u901F\u5EA6(&2)\tCtrl+2"},
        {IDM_SPEED_FAST, L"\u5FEB\u901F(&3)\tCtrl+3"},
        {0, L""},
        {IDM_RADICAL_COLOUR, L"\u90E8\u9996\u7740\u8272(&D)\tCtrl+R"},
        {0, L""},
        {IDM_GRID_NONE, L"\u65E0\u683C\u5B50(&O)\tCtrl+G"},
        {IDM_GRID_TIAN, L"\u7530\u5B57\u683C(&T)\tCtrl+G"},
        {IDM_GRID_MI, L"\u7C73\u5B57\u683C(&M)\tCtrl+G"},
    };
    std::vector<std::vector<MenuItemSeen>> menus;
    HWND hFocus = nullptr, hEdit = nullptr;
    const MenuWay ways[] = {MenuWay::RightClick, MenuWay::MenuKey, MenuWay::ShiftF10};
    const HostRun run = Run([&](DialogDriver& d) {
        hEdit = d.Item(IDC_CHAR);
        for (const MenuWay way : ways)
            menus.push_back(OpenMenu(d, way));
        hFocus = d.Focus();
        test_support::CloseWithEscape(d);
    });
    ASSERT_TRUE(RanAndClosed(run));
    EXPECT_EQ(hFocus, hEdit);
    ASSERT_EQ(menus.size(), std::size(ways));
    for (size_t m = 0; m < menus.size(); ++m) {
        SCOPED_TRACE(NameOf(ways[m]));
        const std::vector<MenuItemSeen>& items = menus[m];
        ASSERT_EQ(items.size(), std::size(kItems)) << "not the pane's menu";
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].nId, kItems[i].first) << i;
            if (kItems[i].first != 0) {
                EXPECT_EQ(items[i].text, kItems[i].second) << i;
            }
        }
        // Strokes shown, playing: every item enabled; the defaults checked,
        // the speed and the grid as groups of one choice.
        for (const MenuItemSeen& item : items) {
            if (item.nId != 0) {
                EXPECT_EQ(item.nState & MFS_GRAYED, 0u) << item.nId;
            }
        }
        EXPECT_EQ(ChecksOf(items), (Checks{IDM_SPEED_NORMAL, false, IDM_GRID_NONE, false}));
        for (UINT nId : {IDM_SPEED_SLOW, IDM_SPEED_NORMAL, IDM_SPEED_FAST, IDM_GRID_NONE, IDM_GRID_TIAN, IDM_GRID_MI})
            EXPECT_TRUE(Find(items, nId) != nullptr && Find(items, nId)->bRadio) << nId;
        EXPECT_FALSE(Find(items, IDM_RADICAL_COLOUR)->bRadio);
    }
}

TEST_F(LearnerDialogTest, MenuChoicesActAsTheirKeys)
{
    std::vector<StepSeen> steps;
    std::vector<Checks> checks;
    const HostRun run = Run([&](DialogDriver& d) {
        OpenMenu(d, MenuWay::RightClick, L'n');  // 下一笔(&N)
        steps.push_back(See(d, "next stroke chosen"));
        OpenMenu(d, MenuWay::MenuKey, L'd');  // 部首着色(&D)
        OpenMenu(d, MenuWay::ShiftF10, L'm');  // 米字格(&M)
        checks.push_back(ChecksOf(OpenMenu(d, MenuWay::RightClick)));
        OpenMenu(d, MenuWay::RightClick, L'n');  // 下一笔(&N)
        steps.push_back(See(d, "the radical in colour"));
        test_support::CloseWithEscape(d);
    });
    ASSERT_TRUE(RanAndClosed(run));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].bar, kInk);
    EXPECT_EQ(steps[0].post, kPreview);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0], (Checks{IDM_SPEED_NORMAL, true, IDM_GRID_MI, true}));
    EXPECT_EQ(steps[1].bar, kInk);
    EXPECT_EQ(steps[1].post, kRadical);
}

// Each speed in the real dialog, read from the screen: a frame read at some
// moment once the replay shows was painted at or before it, after the
// replay was asked for, so
// the bar's right end (96% along its median) must still be to come while
// less than 96% of the bar's time at that speed has passed since the
// request: the play is never ahead of its pace. Then it reaches the end.
TEST_F(LearnerDialogTest, EachSpeedPlaysNoFasterThanItsPaceInTheDialog)
{
    // columns: name, key with Ctrl, the bar's time at that speed in ms
    const struct {
        const char* name;
        UINT nKey;
        long long nBarMs;
    } cases[] = {{"slow", '1', 1120}, {"normal", '2', 560}, {"fast", '3', 280}};
    struct Seen {
        int nEarly = 0;     // reads before the bar's time
        int nAhead = 0;     // of them, reads that showed the bar's end drawn
        bool bEnded = false;
    };
    std::vector<Seen> seen;
    const HostRun run = Run([&](DialogDriver& d) {
        for (const auto& c : cases) {
            Seen s;
            PressInEdit(d, {VK_CONTROL, VK_LCONTROL}, c.nKey);
            LARGE_INTEGER frequency{}, start{}, now{};
            QueryPerformanceFrequency(&frequency);
            QueryPerformanceCounter(&start);
            d.PressKey(VK_RETURN);  // looks the character up again: plays from the first stroke
            const long long nLimit = c.nBarMs * 96 / 100 - 2;
            bool bReplayed = false;
            s.bEnded = DialogDriver::WaitUntil(
                [&] {
                    const PaneImage image = Reader().Read(d.Item(IDC_PICTURE));
                    QueryPerformanceCounter(&now);
                    const long long nMs = (now.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart;
                    const COLORREF end = AtUnits(image, 760, 660);
                    const COLORREF post = AtUnits(image, 290, 140);
                    // The whole character of the play before stays until
                    // the replay's first paint.
                    bReplayed = bReplayed || post == kPreview;
                    if (bReplayed && nMs < nLimit) {
                        ++s.nEarly;
                        s.nAhead += end == kInk ? 1 : 0;
                    }
                    return bReplayed && post == kInk;
                },
                10000);
            seen.push_back(s);
        }
        test_support::CloseWithEscape(d);
    });
    ASSERT_TRUE(RanAndClosed(run));
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(seen[i].nAhead, 0) << "of " << seen[i].nEarly << " reads before the bar's time";
        EXPECT_TRUE(seen[i].bEnded) << "the strokes did not reach their end within 10 s";
    }
}

// The tooltip control on the pane: its text, as the control holds it, and
// shown within 2.5 s of hovering over the pane.
TEST_F(LearnerDialogTest, TheTooltipShowsOnHoverAndNamesTheClickEnterTheMenuAndTheKeys)
{
    std::wstring text;
    bool bFound = false;
    bool bShown = false;
    const HostRun run = Run([&](DialogDriver& d) {
        HWND hPane = d.Item(IDC_PICTURE);
        struct Search {
            HWND hDialog;
            HWND hTooltip;
        } search{d.Dialog(), nullptr};
        EnumThreadWindows(
            GetWindowThreadProcessId(d.Dialog(), nullptr),
            [](HWND hWnd, LPARAM lParam) {
                auto* pSearch = reinterpret_cast<Search*>(lParam);
                wchar_t szClass[64] = {};
                GetClassNameW(hWnd, szClass, 64);
                if (std::wstring(szClass) == TOOLTIPS_CLASSW && GetWindow(hWnd, GW_OWNER) == pSearch->hDialog)
                    pSearch->hTooltip = hWnd;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        bFound = search.hTooltip != nullptr;
        if (bFound) {
            wchar_t buffer[512] = {};
            TOOLINFOW tool{};
            tool.cbSize = sizeof(tool);
            tool.hwnd = d.Dialog();
            tool.uId = reinterpret_cast<UINT_PTR>(hPane);
            tool.lpszText = buffer;
            DWORD_PTR nResult = 0;
            SendMessageTimeoutW(search.hTooltip, TTM_GETTEXTW, std::size(buffer), reinterpret_cast<LPARAM>(&tool),
                                SMTO_NORMAL, 2000, &nResult);
            text = buffer;
            // A person's hover: the mouse over the pane and still, its
            // move delivered to the pane, which the tooltip watches.
            RECT rc{};
            GetClientRect(hPane, &rc);
            POINT pt = {rc.right / 2, rc.bottom / 2};
            const LPARAM at = MAKELPARAM(pt.x, pt.y);
            ClientToScreen(hPane, &pt);
            SetCursorPos(pt.x, pt.y);
            PostMessageW(hPane, WM_MOUSEMOVE, 0, at);
            bShown = DialogDriver::WaitUntil([&] { return IsWindowVisible(search.hTooltip) != FALSE; }, 2500);
        }
        test_support::CloseWithEscape(d);
    });
    ASSERT_TRUE(RanAndClosed(run));
    ASSERT_TRUE(bFound) << "no tooltip control owned by the dialog";
    EXPECT_TRUE(bShown) << "no tooltip within 2.5 s of hovering over the pane";
    // "单击：暂停或继续　Enter：重播 / 右键、菜单键或 Shift+F10：菜单 / ..."
    EXPECT_EQ(text,
              L"\u5355\u51FB\uFF1A\u6682\u505C\u6216\u7EE7\u7EED\u3000Enter\uFF1A\u91CD\u64AD\n"
              L"\u53F3\u952E\u3001\u83DC\u5355\u952E\u6216 Shift+F10\uFF1A\u83DC\u5355\n"
              L"Page Down / Page Up\uFF1A\u4E0B\u4E00\u7B14 / \u4E0A\u4E00\u7B14\u3000Pause\uFF1A\u6682\u505C\n"
              L"Ctrl+1 / 2 / 3\uFF1A\u6162\u901F / \u6B63\u5E38 / \u5FEB\u901F\n"
              L"Ctrl+R\uFF1A\u90E8\u9996\u7740\u8272\u3000Ctrl+G\uFF1A\u683C\u5B50");
}

// A second dialog of this process, and a second process, start with what
// the first chose; the choice is what the user's key holds.
TEST_F(LearnerDialogTest, ChoicesAreKeptForTheNextDialogAndTheNextProcess)
{
    const HostRun first = Run([&](DialogDriver& d) {
        PressInEdit(d, {VK_CONTROL, VK_LCONTROL}, '1');
        PressInEdit(d, {VK_CONTROL, VK_LCONTROL}, 'R');
        PressInEdit(d, {VK_CONTROL, VK_LCONTROL}, 'G');
        test_support::CloseWithEscape(d);
    });
    ASSERT_TRUE(RanAndClosed(first));
    // columns: Speed (0 slow), RadicalColour, Grid (1 田字格)
    EXPECT_EQ(SavedSettings::Read(L"Speed"), 0);
    EXPECT_EQ(SavedSettings::Read(L"RadicalColour"), 1);
    EXPECT_EQ(SavedSettings::Read(L"Grid"), 1);

    Checks second;
    const HostRun secondRun = Run([&](DialogDriver& d) {
        second = ChecksOf(OpenMenu(d, MenuWay::RightClick));
        test_support::CloseWithEscape(d);
    });
    ASSERT_TRUE(RanAndClosed(secondRun));
    EXPECT_EQ(second, (Checks{IDM_SPEED_SLOW, true, IDM_GRID_TIAN, false}));

    // This program again, running only the test that reads the checks in a
    // dialog of its own and compares them with what it is told to expect.
    wchar_t szSelf[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, szSelf, MAX_PATH), 0u);
    std::wstring command = L"\"" + std::wstring(szSelf) +
                           L"\" --gtest_filter=LearnerDialogSecondProcess.SeesTheChecksItIsTold";
    SetEnvironmentVariableW(L"LUMBEK_EXPECT_CHECKS", L"5025 1 5030");
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const BOOL bStarted =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW(L"LUMBEK_EXPECT_CHECKS", nullptr);
    ASSERT_TRUE(bStarted) << GetLastError();
    const DWORD nWait = WaitForSingleObject(process.hProcess, 60000);
    DWORD nExit = 1;
    GetExitCodeProcess(process.hProcess, &nExit);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_EQ(nWait, WAIT_OBJECT_0) << "the second process did not end";
    EXPECT_EQ(nExit, 0u) << "the second process did not see the checks";
}

TEST_F(LearnerDialogTest, ADamagedSettingGivesItsDefaultAndLeavesTheOthers)
{
    // columns: Speed past the last speed, RadicalColour good, Grid a text
    const DWORD nSpeed = 7;
    const DWORD nRadical = 1;
    const wchar_t szGrid[] = L"2";
    SavedSettings::Write(L"Speed", REG_DWORD, &nSpeed, sizeof(nSpeed));
    SavedSettings::Write(L"RadicalColour", REG_DWORD, &nRadical, sizeof(nRadical));
    SavedSettings::Write(L"Grid", REG_SZ, szGrid, sizeof(szGrid));
    Checks seen;
    const HostRun run = Run([&](DialogDriver& d) {
        seen = ChecksOf(OpenMenu(d, MenuWay::RightClick));
        test_support::CloseWithEscape(d);
    });
    ASSERT_TRUE(RanAndClosed(run));
    EXPECT_EQ(seen, (Checks{IDM_SPEED_NORMAL, true, IDM_GRID_NONE, false}));
}

// Run by the test above it in a process of its own, skipped otherwise: the
// settings it finds are the other process's, so nothing clears them first.
TEST(LearnerDialogSecondProcess, SeesTheChecksItIsTold)
{
    wchar_t szExpected[64] = {};
    if (GetEnvironmentVariableW(L"LUMBEK_EXPECT_CHECKS", szExpected, 64) == 0)
        GTEST_SKIP() << "run by ChoicesAreKeptForTheNextDialogAndTheNextProcess";
    unsigned nSpeed = 0, nRadical = 0, nGrid = 0;
    ASSERT_EQ(swscanf(szExpected, L"%u %u %u", &nSpeed, &nRadical, &nGrid), 3);
    ASSERT_NE(Plugin().Query(), nullptr);
    BaseFolder base;
    ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"black_2x7"));
    ASSERT_TRUE(test_support::WriteFileBytes(base.Compose(std::wstring(kChar) + L".json"), kStrokes));
    Reader();
    Checks seen;
    HostWindow host;
    const HostRun run = RunHostCall([&] { return Plugin().Query()(host.Hwnd(), kChar, "", base.Path().c_str()); },
                                    [&](DialogDriver& d) {
                                        seen = ChecksOf(OpenMenu(d, MenuWay::RightClick));
                                        test_support::CloseWithEscape(d);
                                    },
                                    20000);
    ASSERT_TRUE(RanAndClosed(run));
    EXPECT_EQ(seen, (Checks{nSpeed, nRadical != 0, nGrid, false}));
}

}  // namespace

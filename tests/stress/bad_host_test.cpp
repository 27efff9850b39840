// A host that does what hosts should not: ends the thread's message loop
// while the dialog runs, destroys the dialog under its feet, sends it a
// description pointer that points nowhere, or throws from its handler of
// message 1257. The host's window must come back enabled, nothing may fault,
// and nothing may be left behind.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "dialog/lookup_dialog.h"
#include "tests/support/plugin_runs.h"
#include "tests/stress/process_readings.h"
#include "tests/support/host_harness.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/window_procedure.h"
#include "lumbek.h"

namespace {

using test_support::BaseFolder;
using test_support::DialogDriver;
using test_support::HostRun;
using test_support::HostWindow;

constexpr char kDescription[] = "abc";
constexpr UINT WM_DESTROY_DIALOG = WM_APP + 7;  // wParam: the dialog, destroyed by the host's window procedure

// The host window's procedure, wrapped: it destroys the dialog when told to,
// from its handling of message 1257 or of WM_DESTROY_DIALOG.
class DestroyingHost {
public:
    explicit DestroyingHost(HWND hHost)
        : m_procedure(hHost, [this](HWND, UINT nMessage, WPARAM wParam, LPARAM, LRESULT* pResult) {
              return Handle(nMessage, wParam, pResult);
          })
    {
    }

    void DestroyOnNotification(bool bDestroy) { m_bDestroyOnNotification = bDestroy; }
    int Notifications() const { return m_nNotifications; }

private:
    bool Handle(UINT nMessage, WPARAM wParam, LRESULT* pResult)
    {
        if (nMessage == WM_COMPOSE_QUERY)
            ++m_nNotifications;
        if ((nMessage == WM_COMPOSE_QUERY && m_bDestroyOnNotification) || nMessage == WM_DESTROY_DIALOG) {
            DestroyWindow(reinterpret_cast<HWND>(wParam));
            *pResult = 0;
            return true;
        }
        return false;
    }

    bool m_bDestroyOnNotification = false;
    int m_nNotifications = 0;
    test_support::ScopedWindowProcedure m_procedure;  // last: it calls Handle until it goes
};

enum class Ending { Escape, CloseBox, QuitMessage, DestroyedInNotification, DestroyedByHostMessage };

struct EndingRow {
    const char* name;
    Ending ending;
};

TEST(BadHost, TheHostWindowIsEnabledAgainOnEveryWayOutOfTheDialog)
{
    ASSERT_NE(test_support::Plugin().Query(), nullptr);
    BaseFolder base;
    ASSERT_TRUE(test_support::BuildPictureLibrary(base.Plugin(LUMBEK_PICTURE_LIBRARY), {{L'\u6C38', L"framed_40x20"}}));
    HostWindow host;
    DestroyingHost destroying(host.Hwnd());

    // columns: name, how the dialog ends
    const EndingRow rows[] = {
        {"escape", Ending::Escape},
        {"close_box", Ending::CloseBox},
        {"wm_quit_during_the_dialog", Ending::QuitMessage},
        {"destroyed_by_the_host_in_its_1257_handler", Ending::DestroyedInNotification},
        {"destroyed_by_the_host_from_another_message", Ending::DestroyedByHostMessage},
    };
    constexpr WPARAM kExitCode = 77;
    for (int nPass = 0; nPass < 2; ++nPass) {
        for (const EndingRow& row : rows) {
            SCOPED_TRACE(row.name);
            destroying.DestroyOnNotification(row.ending == Ending::DestroyedInNotification);
            bool bQuitKept = false;
            WPARAM nQuitCode = 0;
            bool bEnabledAfter = false;
            const stress::Readings before = stress::TakeReadings(false);
            const HostRun run = test_support::RunHostCall(
                [&] {
                    const int nResult = test_support::Plugin().Query()(host.Hwnd(), L"\u6C38", kDescription,
                                                                 base.Path().c_str());
                    bEnabledAfter = IsWindowEnabled(host.Hwnd()) != FALSE;
                    // The loop of the host's thread must still see its WM_QUIT.
                    MSG msg{};
                    bQuitKept = PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
                    nQuitCode = msg.wParam;
                    return nResult;
                },
                [&](DialogDriver& driver) {
                    switch (row.ending) {
                    case Ending::Escape:
                        driver.PressKey(VK_ESCAPE);
                        break;
                    case Ending::CloseBox:
                        driver.PressCloseBox();
                        break;
                    case Ending::QuitMessage:
                        PostThreadMessageW(GetWindowThreadProcessId(driver.Dialog(), nullptr), WM_QUIT, kExitCode, 0);
                        break;
                    case Ending::DestroyedInNotification:
                        driver.PressKey(VK_RETURN);
                        break;
                    case Ending::DestroyedByHostMessage:
                        PostMessageW(host.Hwnd(), WM_DESTROY_DIALOG, reinterpret_cast<WPARAM>(driver.Dialog()), 0);
                        break;
                    }
                    DialogDriver::WaitUntil([&] { return !driver.IsOpen(); });
                });
            const stress::Readings after = stress::TakeReadings(false);
            EXPECT_TRUE(test_support::RanAndClosed(run));
            EXPECT_TRUE(bEnabledAfter) << "the host's window stays disabled";
            EXPECT_EQ(bQuitKept, row.ending == Ending::QuitMessage);
            if (row.ending == Ending::QuitMessage) {
                EXPECT_EQ(nQuitCode, kExitCode);
            }
            // The first pass pays the platform's one-time costs.
            if (nPass == 1) {
                stress::Bounds bounds;
                bounds.gdiObjects = 0;
                bounds.mappedBytes = 0;
                EXPECT_TRUE(stress::GrewWithinBounds(before, after, bounds));
            }
        }
    }
    EXPECT_EQ(destroying.Notifications(), 2) << "one notification for each Enter";
}

// Pages laid out for a text that cannot be read to its end.
class Pages {
public:
    Pages()
    {
        SYSTEM_INFO info{};
        GetSystemInfo(&info);
        m_nPage = info.dwPageSize;
        // Two committed pages, then a reserved one.
        m_pBase = static_cast<unsigned char*>(VirtualAlloc(nullptr, 3 * m_nPage, MEM_RESERVE, PAGE_NOACCESS));
        VirtualAlloc(m_pBase, 2 * m_nPage, MEM_COMMIT, PAGE_READWRITE);
        m_pNoAccess = VirtualAlloc(nullptr, m_nPage, MEM_COMMIT, PAGE_NOACCESS);
        m_pGuard = VirtualAlloc(nullptr, m_nPage, MEM_COMMIT, PAGE_READWRITE | PAGE_GUARD);
        // Decommitted, not released: nothing else can be given its address.
        m_pDecommitted = VirtualAlloc(nullptr, m_nPage, MEM_COMMIT, PAGE_READWRITE);
        VirtualFree(m_pDecommitted, m_nPage, MEM_DECOMMIT);
    }
    ~Pages()
    {
        VirtualFree(m_pBase, 0, MEM_RELEASE);
        VirtualFree(m_pNoAccess, 0, MEM_RELEASE);
        VirtualFree(m_pGuard, 0, MEM_RELEASE);
        VirtualFree(m_pDecommitted, 0, MEM_RELEASE);
    }
    Pages(const Pages&) = delete;
    Pages& operator=(const Pages&) = delete;

    // U+7878 from nOffset up to the end of the two committed pages, whatever
    // the alignment: no terminator.
    const wchar_t* Unterminated(size_t nOffset)
    {
        std::memset(m_pBase + nOffset, 'x', 2 * m_nPage - nOffset);
        return reinterpret_cast<const wchar_t*>(m_pBase + nOffset);
    }
    // "ok" whose terminator lies on the second page.
    const wchar_t* AcrossPages()
    {
        auto* p = reinterpret_cast<wchar_t*>(m_pBase + m_nPage - 4);
        p[0] = L'o';
        p[1] = L'k';
        p[2] = L'\0';
        return p;
    }
    const wchar_t* NoAccess() const { return static_cast<const wchar_t*>(m_pNoAccess); }
    const wchar_t* Guard() const { return static_cast<const wchar_t*>(m_pGuard); }
    const wchar_t* Decommitted() const { return static_cast<const wchar_t*>(m_pDecommitted); }

private:
    size_t m_nPage = 0;
    unsigned char* m_pBase = nullptr;
    void* m_pNoAccess = nullptr;
    void* m_pGuard = nullptr;
    void* m_pDecommitted = nullptr;
};

TEST(BadHost, DescriptionsThatCannotBeReadToTheirEndLeaveTheDescription)
{
    ASSERT_NE(test_support::Plugin().Query(), nullptr);
    BaseFolder base;
    Pages pages;
    Pages otherPages;  // the texts of one set would end the texts of the other
    HostWindow host;
    struct TextRow {
        const char* name;
        const wchar_t* pszText;
        const wchar_t* pszShown;  // the description afterwards, "\n" not counted; nullptr: as before, kBefore
    };
    // columns: name, lParam, what the description then shows
    const TextRow rows[] = {
        {"low_address", reinterpret_cast<const wchar_t*>(0x10), nullptr},
        {"decommitted_page", pages.Decommitted(), nullptr},
        {"no_access_page", pages.NoAccess(), nullptr},
        {"guard_page", pages.Guard(), nullptr},
        {"kernel_address", reinterpret_cast<const wchar_t*>(0xFFFF800000000000ULL), nullptr},
        {"no_terminator_before_a_reserved_page", pages.Unterminated(16), nullptr},
        {"no_terminator_unaligned", pages.Unterminated(17), nullptr},
        {"terminator_on_the_next_page", otherPages.AcrossPages(), L"ok"},
        {"null_is_the_empty_text", nullptr, L""},
    };
    constexpr wchar_t kBefore[] = L"before";
    std::vector<std::string> failures;
    const HostRun run = test_support::RunHostCall(
        [&] { return test_support::Plugin().Query()(host.Hwnd(), L"\u6C38", kDescription, base.Path().c_str()); },
        [&](DialogDriver& driver) {
            auto send = [&](const wchar_t* pszText) {
                DWORD_PTR nResult = 0;
                return SendMessageTimeoutW(driver.Dialog(), WM_COMPOSE_QUERY, 0, reinterpret_cast<LPARAM>(pszText),
                                           SMTO_NORMAL, 3000, &nResult) != 0 &&
                       nResult == 1;
            };
            for (const TextRow& row : rows) {
                const bool bBefore = send(kBefore);
                const bool bAnswered = send(row.pszText);
                const std::wstring shown = std::wstring(L"\n") + (row.pszShown != nullptr ? row.pszShown : kBefore);
                if (!bBefore || !bAnswered)
                    failures.push_back(std::string(row.name) + ": no result 1");
                else if (driver.ItemText(IDC_DESCRIPTION) != shown)
                    failures.push_back(std::string(row.name) + ": the description changed to what it should not");
            }
            test_support::CloseWithEscape(driver);
        });
    EXPECT_TRUE(test_support::RanAndClosed(run));
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}

// The host's handler of message 1257 throws a C++ exception of its own. The
// plug-in stops it inside the dialog (nothing reaches the host's call of
// query), and the dialog goes on: it keeps looking up, loading pictures and
// taking part in painting until it is closed as usual. The lookup that was
// under way ends where the exception reached it, before it asks for the
// pane to be redrawn: the test has the dialog paint. The handler is a plain window procedure of
// the host's, with nothing of the framework or the test harness between it
// and the system, so that what stops the exception is the plug-in.
class ThrowingHost {
public:
    ThrowingHost()
    {
        static const ATOM atom = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &ThrowingHost::WindowProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"lumbek-throwing-host";
            return RegisterClassW(&wc);
        }();
        (void)atom;
        m_hWnd = CreateWindowExW(0, L"lumbek-throwing-host", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        s_pCurrent = this;
    }
    ~ThrowingHost()
    {
        s_pCurrent = nullptr;
        DestroyWindow(m_hWnd);
    }
    ThrowingHost(const ThrowingHost&) = delete;
    ThrowingHost& operator=(const ThrowingHost&) = delete;

    HWND Hwnd() const { return m_hWnd; }
    // The characters of the notifications, in order; read once the run is over.
    const std::wstring& Seen() const { return m_seen; }
    // Read from any thread.
    int Notifications() const { return m_nNotifications.load(); }

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
    {
        if (nMessage == WM_COMPOSE_QUERY && s_pCurrent != nullptr) {
            const auto* pszText = reinterpret_cast<const wchar_t*>(lParam);
            s_pCurrent->m_seen += pszText != nullptr ? pszText : L"";
            ++s_pCurrent->m_nNotifications;
            throw std::runtime_error("the host's own failure");
        }
        return DefWindowProcW(hWnd, nMessage, wParam, lParam);
    }

    static ThrowingHost* s_pCurrent;
    HWND m_hWnd = nullptr;
    std::wstring m_seen;
    std::atomic<int> m_nNotifications{0};
};
ThrowingHost* ThrowingHost::s_pCurrent = nullptr;

TEST(BadHost, AnExceptionThrownByTheHostsHandlerStopsInTheDialog)
{
    ASSERT_NE(test_support::Plugin().Query(), nullptr);
    BaseFolder base;
    ASSERT_TRUE(test_support::BuildPictureLibrary(
        base.Plugin(LUMBEK_PICTURE_LIBRARY),
        {{L'\u6C38', L"framed_40x20"}, {L'\u4E2D', L"framed_30x12"}, {L'\u6587', L"framed_20x10"}}));
    HostWindow host;
    // columns: the character looked up, the pane's middle afterwards
    const struct {
        wchar_t ch;
        COLORREF shown;
    } lookups[] = {{L'\u4E2D', RGB(0, 128, 0)}, {L'\u6587', RGB(0, 128, 128)}, {L'\u6C38', RGB(0, 0, 128)}};
    std::vector<COLORREF> shown;
    std::vector<std::wstring> descriptions;
    bool bThrownToTheHost = false;
    for (int nPass = 0; nPass < 2; ++nPass) {
        SCOPED_TRACE(nPass == 0 ? "first dialog" : "second dialog");
        ThrowingHost throwing;
        shown.clear();
        descriptions.clear();
        const stress::Readings before = stress::TakeReadings(false);
        const HostRun run = test_support::RunHostCall(
            [&] {
                try {
                    return test_support::Plugin().Query()(throwing.Hwnd(), L"\u6C38", kDescription,
                                                          base.Path().c_str());
                } catch (...) {
                    bThrownToTheHost = true;
                    return 0;
                }
            },
            [&](DialogDriver& driver) {
                for (const auto& lookup : lookups) {
                    const wchar_t szText[2] = {lookup.ch, 0};
                    SendMessageTimeoutW(driver.Item(IDC_CHAR), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(szText),
                                        SMTO_NORMAL, 2000, nullptr);
                    const int nBefore = throwing.Notifications();
                    driver.PressKey(VK_RETURN);
                    DialogDriver::WaitUntil([&] { return throwing.Notifications() > nBefore; });
                    // The lookup ends (it leaves the caret after the text),
                    // then a selection posted meanwhile is made; what the
                    // lookup invalidated is painted by the dialog's loop,
                    // none forced from here. The pane is read once, with
                    // the dialog idle: read again and again while it
                    // painted, it was seen to leave 3 GDI objects more.
                    PostMessageW(driver.Item(IDC_CHAR), EM_SETSEL, 0, 1);
                    DialogDriver::WaitUntil(
                        [&] { return driver.Selection(IDC_CHAR) == std::make_pair(DWORD{0}, DWORD{1}); });
                    test_support::WaitForPaints(driver);
                    shown.push_back(driver.IsOpen() ? test_support::PaneCentre(driver) : CLR_INVALID);
                    descriptions.push_back(driver.ItemText(IDC_DESCRIPTION));
                }
                test_support::CloseWithEscape(driver);
            });
        const stress::Readings after = stress::TakeReadings(false);
        EXPECT_TRUE(test_support::RanAndClosed(run));
        EXPECT_FALSE(bThrownToTheHost) << "the host's exception left query";
        EXPECT_TRUE(IsWindowEnabled(host.Hwnd())) << "the host's window stays disabled";
        EXPECT_EQ(throwing.Seen(), L"\u4E2D\u6587\u6C38") << "one notification for each lookup";
        ASSERT_EQ(shown.size(), std::size(lookups));
        for (size_t i = 0; i < std::size(lookups); ++i) {
            EXPECT_EQ(shown[i], lookups[i].shown) << "lookup " << i;
            EXPECT_EQ(descriptions[i], L"\n  abc") << "lookup " << i << ": the description changed";
        }
        // The first dialog pays the platform's one-time costs; the
        // exceptions' own memory must come back.
        if (nPass == 1) {
            stress::Bounds bounds;
            bounds.gdiObjects = 0;
            bounds.mappedBytes = 0;
            EXPECT_TRUE(stress::GrewWithinBounds(before, after, bounds));
        }
    }
}

}  // namespace

// The demo host in a process of its own, with the real plug-in, a picture
// library made by the builder from the sample pictures, and the character
// data derived from the Unicode data: the test works the dialog from outside
// as a person would (posted characters and keys) and reads its texts.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/paths.h"
#include "tools/demo_host/char_data.h"
#include "tools/demo_host/dialog_parts.h"
#include "tools/demo_host/window_driving.h"

namespace {

using test_support::ProgramFolder;
using test_support::ScratchFolder;

constexpr DWORD kTimeoutMs = 30000;
constexpr DWORD kPollMs = 20;

std::wstring Quoted(const std::wstring& argument)
{
    return L"\"" + argument + L"\"";
}

// A process started with a command line, ended by force if a test leaves it.
class Process {
public:
    explicit Process(const std::wstring& commandLine)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        std::wstring line = commandLine;
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &m_info))
            m_info = PROCESS_INFORMATION{};
    }
    ~Process()
    {
        if (m_info.hProcess == nullptr)
            return;
        if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_info.hProcess, 99);
        CloseHandle(m_info.hThread);
        CloseHandle(m_info.hProcess);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return m_info.hProcess != nullptr; }
    DWORD Id() const { return m_info.dwProcessId; }
    // The exit code, or STILL_ACTIVE when it did not end in time.
    DWORD WaitForExit(DWORD timeoutMs = kTimeoutMs) const
    {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(m_info.hProcess, timeoutMs) == WAIT_OBJECT_0)
            GetExitCodeProcess(m_info.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION m_info{};
};

// Polls until the condition holds; false after the time-out.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs = kTimeoutMs)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += kPollMs) {
        if (condition())
            return true;
        Sleep(kPollMs);
    }
    return condition();
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Pixels of the stroke colours (ink, accent, preview: pictures/stroke_painter.h)
// inside a window, read from the screen as a person sees them. The pane
// draws the sample library's strokes, not its GIFs.
int GlyphPixelsIn(HWND hWnd)
{
    const DWORD kStrokeColours[] = {0x000000, 0xC8281E, 0xB8B8B8};
    RECT rc{};
    GetWindowRect(hWnd, &rc);
    const int cx = rc.right - rc.left;
    const int cy = rc.bottom - rc.top;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    HBITMAP hCopy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HDC hScreen = GetDC(nullptr);
    HDC hMemory = CreateCompatibleDC(hScreen);
    int count = 0;
    if (hCopy != nullptr && hMemory != nullptr) {
        HGDIOBJ hOld = SelectObject(hMemory, hCopy);
        BitBlt(hMemory, 0, 0, cx, cy, hScreen, rc.left, rc.top, SRCCOPY);
        SelectObject(hMemory, hOld);
        const auto* pPixels = static_cast<const DWORD*>(pBits);
        for (int i = 0; i < cx * cy; ++i) {
            for (const DWORD colour : kStrokeColours)
                count += (pPixels[i] & 0xFFFFFF) == colour ? 1 : 0;
        }
    }
    if (hMemory != nullptr)
        DeleteDC(hMemory);
    ReleaseDC(nullptr, hScreen);
    if (hCopy != nullptr)
        DeleteObject(hCopy);
    return count;
}

// A base folder as the demo lays it out: the plug-in in plugin\, a picture
// library made by the builder from a few sample pictures and their stroke
// files, as the demo's is, "blank.gif". U+3400 has strokes alone (龍's),
// which the pane draws as it draws the others'.
class DemoBase {
public:
    DemoBase()
    {
        const std::wstring bin = ProgramFolder();
        const std::wstring samples = bin + L"\\..\\sample_library";
        const std::wstring plugin = m_scratch.MakeFolder(L"plugin");
        const std::wstring pictures = m_scratch.MakeFolder(L"pictures");
        m_scratch.MakeFolder(L"plugin\\compose");
        m_ok = CopyFileW((bin + L"\\lumbek.dll").c_str(), (plugin + L"\\lumbek.dll").c_str(), FALSE) &&
               CopyFileW((samples + L"\\blank.gif").c_str(), (plugin + L"\\compose\\blank.gif").c_str(), FALSE);
        for (const wchar_t* name : {L"U+6C38", L"U+5B57", L"U+4E00"}) {
            m_ok = m_ok &&
                   CopyFileW((samples + L"\\pictures\\" + name + L".gif").c_str(),
                             (pictures + L"\\" + name + L".gif").c_str(), FALSE) &&
                   CopyFileW((samples + L"\\strokes\\" + name + L".json").c_str(),
                             (pictures + L"\\" + name + L".json").c_str(), FALSE);
        }
        m_ok = m_ok && CopyFileW((samples + L"\\strokes\\U+9F8D.json").c_str(), (pictures + L"\\U+3400.json").c_str(),
                                 FALSE);
        if (!m_ok)
            return;
        Process builder(Quoted(bin + L"\\lumbek-pictures.exe") + L" build " + Quoted(plugin + L"\\mirta.dll") +
                        L" " + Quoted(pictures));
        m_ok = builder.Started() && builder.WaitForExit() == 0;
    }

    bool Ok() const { return m_ok; }
    const std::wstring& Path() const { return m_scratch.Path(); }
    std::wstring LogPath() const { return m_scratch.Path() + L"\\host.log"; }
    std::wstring Log() const { return Utf8ToWide(test_support::ReadFileBytes(LogPath())); }

    // The demo host's command line with this base folder and log.
    std::wstring HostCommand(const std::wstring& options) const
    {
        return Quoted(ProgramFolder() + L"\\lumbek-demo.exe") + L" --base " + Quoted(Path()) + L" --log " +
               Quoted(LogPath()) + L" " + options;
    }

private:
    ScratchFolder m_scratch;
    bool m_ok = false;
};

// The host's window that reports what the plug-in told it.
HWND ReportOf(HWND hHost)
{
    HWND hReport = nullptr;
    EnumChildWindows(
        hHost,
        [](HWND hChild, LPARAM lParam) {
            if ((GetWindowLongW(hChild, GWL_STYLE) & ES_MULTILINE) != 0) {
                *reinterpret_cast<HWND*>(lParam) = hChild;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&hReport));
    return hReport;
}

struct LookupCase {
    const wchar_t* first;       // the character the host opens the dialog for
    const wchar_t* second;      // the character typed into the dialog
    const wchar_t* shown;       // the dialog's description at opening: through code page 936, indented
    const wchar_t* answered;    // after the lookup: the host's UTF-16 answer, as sent
    const wchar_t* reported;    // what the host's window says the plug-in reported
    bool firstHasPicture;       // strokes in the sample library (else the dashed "blank.gif")
    bool secondHasPicture;
};

// Columns: first, second, shown (start of), answered (start of), reported,
// first and second in the library.
const LookupCase kLookupCases[] = {
    {L"\u6C38", L"\u5B57", L"\n  \u6C38 U+6C38 CJK UNIFIED IDEOGRAPH-6C38\r\n  \u62FC\u97F3 y\u01D2ng",
     L"\n\u5B57 U+5B57 CJK UNIFIED IDEOGRAPH-5B57\r\n\u62FC\u97F3 z\u00EC", L"reported \u5B57 U+5B57", true, true},
    // Neither is in code page 936: the description given to query shows '?',
    // the answer by message keeps the character. U+3400 has strokes and no
    // GIF: its strokes are drawn.
    {L"\u00E7", L"\u3400", L"\n  ? U+00E7 LATIN SMALL LETTER C WITH CEDILLA",
     L"\n\u3400 U+3400 CJK UNIFIED IDEOGRAPH-3400\r\n\u62FC\u97F3 qi\u016B", L"reported \u3400 U+3400", false,
     true},
};

TEST(DemoHost, AnswersEachLookupWithTheDescriptionOfTheNewCharacter)
{
    DemoBase base;
    ASSERT_TRUE(base.Ok());
    for (const LookupCase& row : kLookupCases) {
        SCOPED_TRACE(testing::Message() << "opened for U+" << std::hex << static_cast<unsigned>(row.first[0]));
        Process host(base.HostCommand(L"--char " + std::wstring(row.first)));
        ASSERT_TRUE(host.Started());

        HWND hDialog = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (hDialog = FindProcessWindow(host.Id(), kDialogCaption)) != nullptr; }))
            << base.Log();
        const HWND hDescription = GetDlgItem(hDialog, IDC_DESCRIPTION);
        const HWND hEdit = GetDlgItem(hDialog, IDC_CHAR);
        const HWND hPane = GetDlgItem(hDialog, IDC_PICTURE);
        int firstGlyph = 0;
        if (row.firstHasPicture) {
            EXPECT_TRUE(WaitUntil([&] { return (firstGlyph = GlyphPixelsIn(hPane)) > 0; })) << "first picture";
        }
        const std::wstring shown = WindowText(hDescription);
        EXPECT_TRUE(StartsWith(shown, row.shown)) << "shown: " << testing::PrintToString(shown);
        EXPECT_EQ(WindowText(hEdit), std::wstring(row.first));

        TypeText(hEdit, row.second);
        PressKey(hEdit, VK_RETURN);
        std::wstring answered;
        EXPECT_TRUE(WaitUntil([&] { return (answered = WindowText(hDescription)) != shown; }));
        EXPECT_TRUE(StartsWith(answered, row.answered)) << "answered: " << testing::PrintToString(answered);
        EXPECT_EQ(answered.find(L"\r\n  "), std::wstring::npos) << "the host's answer is shown unindented";
        EXPECT_EQ(WindowText(hEdit), std::wstring(row.second));
        if (row.secondHasPicture) {
            EXPECT_TRUE(WaitUntil([&] {
                const int glyph = GlyphPixelsIn(hPane);
                return glyph > 0 && glyph != firstGlyph;
            })) << "second picture";
        }

        const HWND hHost = FindProcessWindow(host.Id(), L"lumbek demo host");
        ASSERT_NE(hHost, nullptr);
        const HWND hReport = ReportOf(hHost);
        EXPECT_NE(WindowText(hReport).find(row.reported), std::wstring::npos) << base.Log();

        PressKey(hEdit, VK_ESCAPE);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(hDialog); })) << "Escape closes the dialog";
        EXPECT_TRUE(WaitUntil([&] { return WindowText(hReport).find(L"query returned 1") != std::wstring::npos; }));
        PostMessageW(hHost, WM_CLOSE, 0, 0);
        EXPECT_EQ(host.WaitForExit(), 0u) << base.Log();
    }
}

TEST(DemoHost, AutomaticRunLooksUpTheSecondCharacterClosesTheDialogAndExitsZero)
{
    DemoBase base;
    ASSERT_TRUE(base.Ok());
    Process host(base.HostCommand(L"--auto --char \u6C38 --lookup \u5B57"));
    ASSERT_TRUE(host.Started());
    EXPECT_EQ(host.WaitForExit(), 0u);

    // What the run went through, in order.
    const std::wstring steps[] = {
        L"dialog open",
        L"shown 1 char \"\u6C38\" description \"\\n  \u6C38 U+6C38 CJK UNIFIED IDEOGRAPH-6C38\\r\\n",
        L"reported \u5B57 U+5B57, answered with its description",
        L"description replaced",
        L"shown 2 char \"\u5B57\" description \"\\n\u5B57 U+5B57 CJK UNIFIED IDEOGRAPH-5B57\\r\\n",
        L"query returned 1",
        L"dialog closed",
        L"exit 0",
    };
    const std::wstring log = base.Log();
    size_t from = 0;
    for (const std::wstring& step : steps) {
        const size_t at = log.find(step, from);
        ASSERT_NE(at, std::wstring::npos) << "missing, or out of order: " << testing::PrintToString(step) << "\n"
                                          << testing::PrintToString(log);
        from = at + step.size();
    }
}

TEST(DemoHost, WithoutThePluginExitsWithTwoAndSaysWhy)
{
    ScratchFolder empty;
    const std::wstring log = empty.Path() + L"\\host.log";
    Process host(Quoted(ProgramFolder() + L"\\lumbek-demo.exe") + L" --auto --char \u6C38 --base " +
                 Quoted(empty.Path()) + L" --log " + Quoted(log));
    ASSERT_TRUE(host.Started());
    EXPECT_EQ(host.WaitForExit(), 2u);
    EXPECT_NE(Utf8ToWide(test_support::ReadFileBytes(log)).find(L"cannot load the plug-in"), std::wstring::npos);
}

}  // namespace

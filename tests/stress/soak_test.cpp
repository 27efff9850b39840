// The plug-in under load in one process, through bin/lumbek.dll and a real
// host window: many dialogs opened and closed, many lookups in one dialog,
// with the process's holdings read before and after. The counts are small
// for CI; a soak by hand asks for more:
//
//   LUMBEK_SOAK_CYCLES=1000 LUMBEK_SOAK_QUERIES=10000 tests/wine/run.sh bin/soak_tests.exe

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "dialog/lookup_dialog.h"
#include "res/resource.h"
#include "tests/support/plugin_runs.h"
#include "tests/stress/process_readings.h"
#include "tests/support/host_harness.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/process_memory.h"
#include "tests/support/window_procedure.h"
#include "pictures/library_format.h"
#include "pictures/stroke_codec.h"
#include "pictures/stroke_json.h"
#include "lumbek.h"

namespace {

using stress::Readings;
using test_support::BaseFolder;
using test_support::DialogDriver;
using test_support::HostRun;
using test_support::HostWindow;
using test_support::PaintNow;
using test_support::PaneCentre;
using test_support::Plugin;

// A long description: the shown text is replaced often, and its memory must
// come back each time.
constexpr char kDescription[] = "\xD3\xC0\r\n\xD6\xD0\xCE\xC4";  // "永\r\n中文"

// The four ways a lookup can end, and the character that takes each.
struct Lookup {
    const char* name;
    wchar_t ch;
};
// columns: what the lookup finds, the character
const Lookup kLookups[] = {
    {"library picture", L'\u6C38'},   // 永: in mirta.dll
    {"folder picture", L'\u4E2D'},    // 中: plugin\compose\中.gif
    {"blank.gif", L'\u6587'},         // 文: no picture of its own
    {"nothing", L'\u5922'},           // 夢: 夢.gif is a folder, which cannot be opened
};

int Cycles()
{
    return stress::CountFromEnvironment(L"LUMBEK_SOAK_CYCLES", 40);
}

int Queries()
{
    return stress::CountFromEnvironment(L"LUMBEK_SOAK_QUERIES", 1000);
}

// A base folder with every picture source the lookups need; with or without
// a picture library. The library's index is large (2,048 units from U+6C38,
// whose picture is GIF 100), so that an index copy lost per dialog shows.
class SoakBase {
public:
    explicit SoakBase(bool bLibrary)
    {
        m_ok = base.AddFolderPicture(L"\u4E2D.gif", L"framed_40x20") &&
               base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"framed_30x12") &&
               CreateDirectoryW(base.Compose(L"\u5922.gif").c_str(), nullptr);
        if (bLibrary) {
            std::vector<WORD> index;
            for (WORD unit = 0x6C38; index.size() < 2048; ++unit)
                index.push_back(unit);
            index.push_back(0);
            const std::wstring library = base.Plugin(LUMBEK_PICTURE_LIBRARY);
            m_ok = m_ok && test_support::BuildPictureLibrary(library, {{L'\u6C38', L"framed_600x300"}}) &&
                   test_support::SetLibraryResource(library, pictures::kCharIndexType, IDR_CHAR_INDEX, test_support::IndexBytes(index));
        }
    }
    bool Ok() const { return m_ok; }

    BaseFolder base;

private:
    bool m_ok = false;
};

void PrintFigures(const char* what, int nCount, const ::testing::AssertionResult& table)
{
    std::printf("[ figures  ] %s, %d times:%s\n", what, nCount, table.message());
    std::fflush(stdout);
}

class Soak : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NE(Plugin().Query(), nullptr) << "lumbek.dll or its export is missing"; }

    // Opens the dialog for a character, paints it and closes it with Escape;
    // true when the run went as a person would see it.
    bool OpenPaintClose(const SoakBase& source, wchar_t ch, std::wstring* pFailure)
    {
        const wchar_t szChar[2] = {ch, 0};
        const HostRun run = test_support::RunHostCall(
            [&] { return Plugin().Query()(m_host.Hwnd(), szChar, kDescription, source.base.Path().c_str()); },
            [](DialogDriver& driver) {
                PaintNow(driver);
                test_support::CloseWithEscape(driver);
            });
        const ::testing::AssertionResult ran = test_support::RanAndClosed(run);
        if (ran)
            return true;
        const std::string message = ran.message();
        *pFailure = std::wstring(message.begin(), message.end());
        return false;
    }

    void OpenAndCloseManyTimes(bool bLibrary)
    {
        const SoakBase source(bLibrary);
        ASSERT_TRUE(source.Ok());
        const int nCycles = Cycles();
        std::wstring failure;
        // First use fills the platform's own caches (fonts, codecs, classes).
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(OpenPaintClose(source, kLookups[i % 4].ch, &failure)) << ::testing::PrintToString(failure);
        const Readings before = stress::TakeReadings();
        for (int i = 0; i < nCycles; ++i) {
            ASSERT_TRUE(OpenPaintClose(source, kLookups[i % 4].ch, &failure))
                << "cycle " << i << ": " << ::testing::PrintToString(failure);
        }
        const Readings after = stress::TakeReadings();
        const ::testing::AssertionResult grown = stress::GrewWithinBounds(before, after);
        PrintFigures(bLibrary ? "dialog opened and closed, library mode" : "dialog opened and closed, folder mode",
                     nCycles, grown);
        EXPECT_TRUE(grown);
        EXPECT_EQ(test_support::MappedViewsOf(LUMBEK_PICTURE_LIBRARY), 0);
    }

    HostWindow m_host;
};

TEST_F(Soak, OpeningAndClosingInLibraryModeLeavesNothingBehind)
{
    OpenAndCloseManyTimes(true);
}

TEST_F(Soak, OpeningAndClosingInFolderModeLeavesNothingBehind)
{
    OpenAndCloseManyTimes(false);
}

// The host's side of the lookups: counts each message 1257, checks its text
// and answers some with a new description. It takes the place of the host
// window's own procedure for the run, because the harness keeps every
// notification it sees, which would grow the heap with the count.
class CountingHost {
public:
    explicit CountingHost(HWND hWnd)
        : m_procedure(hWnd, [this](HWND, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
              if (nMessage != WM_COMPOSE_QUERY)
                  return false;
              Count(reinterpret_cast<HWND>(wParam), reinterpret_cast<const wchar_t*>(lParam));
              *pResult = 0;
              return true;
          })
    {
    }

    // What the next notification should carry, and how to answer it:
    // nullptr no answer, else the text (an empty text: lParam 0).
    void Expect(wchar_t ch, const wchar_t* pszAnswer)
    {
        m_expected = ch;
        m_pszAnswer = pszAnswer;
    }
    int Received() const { return m_nReceived.load(); }
    int Wrong() const { return m_nWrong.load(); }
    int BadAnswers() const { return m_nBadAnswers.load(); }

private:
    void Count(HWND hDialog, const wchar_t* pszText)
    {
        const wchar_t expected = m_expected.load();
        if (pszText == nullptr || pszText[0] != expected || (expected != 0 && pszText[1] != 0))
            ++m_nWrong;
        if (const wchar_t* pszAnswer = m_pszAnswer.load()) {
            const LPARAM lAnswer = *pszAnswer != 0 ? reinterpret_cast<LPARAM>(pszAnswer) : 0;
            if (SendMessageW(hDialog, WM_COMPOSE_QUERY, 0, lAnswer) != 1)
                ++m_nBadAnswers;
        }
        ++m_nReceived;
    }

    std::atomic<wchar_t> m_expected{0};
    std::atomic<const wchar_t*> m_pszAnswer{nullptr};
    std::atomic<int> m_nReceived{0};
    std::atomic<int> m_nWrong{0};
    std::atomic<int> m_nBadAnswers{0};
    test_support::ScopedWindowProcedure m_procedure;  // last: it counts until it goes
};

struct QueryRun {
    int nQueries = 0;
    int nTimedOut = -1;             // the first lookup whose notification did not come
    COLORREF shown[4] = {};         // the pane's centre after the first lookup of each kind
    bool measured = false;
    Readings before;
    Readings halfway;
    Readings after;
};

TEST_F(Soak, ManyLookupsInOneDialogLeaveNothingBehind)
{
    const SoakBase source(true);
    ASSERT_TRUE(source.Ok());
    // Answers of several kinds: long (the description control takes it
    // whole), short, and lParam 0.
    static const std::wstring kLongAnswer(3000, L'\u6C38');
    const wchar_t* const kAnswers[] = {nullptr, kLongAnswer.c_str(), nullptr, L"\u4E2D\u6587\r\nabc", nullptr, L""};

    QueryRun result;
    result.nQueries = Queries();
    CountingHost host(m_host.Hwnd());
    const HostRun run = test_support::RunHostCall(
        [&] { return Plugin().Query()(m_host.Hwnd(), L"\u6C38", kDescription, source.base.Path().c_str()); },
        [&](DialogDriver& driver) {
            HWND hEdit = driver.Item(IDC_CHAR);
            auto lookUp = [&](int i) {
                const Lookup& lookup = kLookups[i % 4];
                const wchar_t szText[2] = {lookup.ch, 0};
                const int nBefore = host.Received();
                host.Expect(lookup.ch, kAnswers[i % std::size(kAnswers)]);
                SendMessageTimeoutW(hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(szText), SMTO_NORMAL, 2000,
                                    nullptr);
                driver.PressKey(VK_RETURN);
                if (!DialogDriver::WaitUntil([&] { return host.Received() > nBefore; }))
                    return false;
                PaintNow(driver);
                return true;
            };
            for (int i = 0; i < 8; ++i) {
                if (!lookUp(i)) {
                    result.nTimedOut = i;
                    return test_support::CloseWithEscape(driver);
                }
                if (i < 4)
                    result.shown[i] = PaneCentre(driver);
            }
            result.before = stress::TakeReadings();
            for (int i = 0; i < result.nQueries; ++i) {
                if (i == result.nQueries / 2)
                    result.halfway = stress::TakeReadings();
                if (!lookUp(i)) {
                    result.nTimedOut = i;
                    return test_support::CloseWithEscape(driver);
                }
            }
            result.after = stress::TakeReadings();
            result.measured = true;
            test_support::CloseWithEscape(driver);
        },
        10000);

    ASSERT_TRUE(test_support::RanAndClosed(run));
    ASSERT_EQ(result.nTimedOut, -1) << "no notification for lookup " << result.nTimedOut;
    EXPECT_EQ(host.Wrong(), 0) << "notifications with another text than the character looked up";
    EXPECT_EQ(host.BadAnswers(), 0) << "answers that did not give 1";
    EXPECT_EQ(host.Received(), 8 + result.nQueries);
    // The lookups took their paths: the library's and the folder's pictures,
    // then blank.gif, and the hatch alone after the folder file that cannot
    // be opened: no picture of another character.
    EXPECT_EQ(result.shown[0], RGB(128, 0, 0)) << "library picture";
    EXPECT_EQ(result.shown[1], RGB(0, 0, 128)) << "folder picture";
    EXPECT_EQ(result.shown[2], RGB(0, 128, 0)) << "blank.gif";
    EXPECT_TRUE(test_support::ShowsNoPicture(result.shown[3])) << "nothing loaded: no picture";
    ASSERT_TRUE(result.measured);
    // A lookup that leaks loses at least its share in each half; something
    // the platform makes once, whichever lookup first needs it, shows in
    // one half only. The later half decides, and the whole run is shown.
    PrintFigures("lookups in one dialog", result.nQueries,
                 stress::GrewWithinBounds(result.before, result.after));
    const ::testing::AssertionResult grown = stress::GrewWithinBounds(result.halfway, result.after);
    PrintFigures("lookups in one dialog, the later half", result.nQueries - result.nQueries / 2, grown);
    EXPECT_TRUE(grown);
}

// Stroke characters in turn in one dialog: each lookup replaces a playing
// stroke picture (its timer, its strokes, the GIF kept beside them) with
// another, from the library's strokes (with and without a GIF) and from a
// folder's stroke file.
TEST_F(Soak, ManyStrokeLookupsInOneDialogLeaveNothingBehind)
{
    // Asymmetric: a bar drawn left to right, then a post down the left.
    static const char kStrokes[] = R"({"strokes": ["M 200 700 L 800 700 L 800 620 L 200 620 Z",
        "M 250 600 L 330 600 L 330 100 L 250 100 Z"],
        "medians": [[[220, 660], [780, 660]], [[290, 590], [290, 110]]]})";
    pictures::CharStrokes strokes;
    ASSERT_EQ(pictures::ReadStrokeJson(kStrokes, sizeof(kStrokes) - 1, &strokes), pictures::StrokeRefusal::None);
    const std::vector<std::uint8_t> coded = pictures::EncodeStrokes(strokes);
    const std::string codedBytes(coded.begin(), coded.end());
    SoakBase source(true);
    ASSERT_TRUE(source.Ok());
    const std::wstring library = source.base.Plugin(LUMBEK_PICTURE_LIBRARY);
    // 永 (position 0) has its GIF too; U+6C39 and U+6C3A strokes alone.
    for (size_t nPosition : {0, 1, 2}) {
        ASSERT_TRUE(test_support::SetLibraryResource(library, pictures::kStrokeType,
                                                     pictures::PictureResourceId(nPosition), codedBytes));
    }
    ASSERT_TRUE(test_support::WriteFileBytes(source.base.Compose(L"\u4E2D.json"), kStrokes));
    const wchar_t kChars[] = {L'\u6C38', L'\u6C39', L'\u6C3A', L'\u4E2D'};

    QueryRun result;
    result.nQueries = Queries();
    std::wstring names[4];
    CountingHost host(m_host.Hwnd());
    const HostRun run = test_support::RunHostCall(
        [&] { return Plugin().Query()(m_host.Hwnd(), L"\u6C38", kDescription, source.base.Path().c_str()); },
        [&](DialogDriver& driver) {
            HWND hEdit = driver.Item(IDC_CHAR);
            auto lookUp = [&](int i) {
                const wchar_t szText[2] = {kChars[i % 4], 0};
                const int nBefore = host.Received();
                host.Expect(szText[0], nullptr);
                SendMessageTimeoutW(hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(szText), SMTO_NORMAL, 2000,
                                    nullptr);
                driver.PressKey(VK_RETURN);
                if (!DialogDriver::WaitUntil([&] { return host.Received() > nBefore; }))
                    return false;
                PaintNow(driver);
                return true;
            };
            for (int i = 0; i < 8; ++i) {
                if (!lookUp(i)) {
                    result.nTimedOut = i;
                    return test_support::CloseWithEscape(driver);
                }
                if (i < 4) {
                    wchar_t szName[64] = {};
                    GetWindowTextW(driver.Item(IDC_PICTURE), szName, 64);
                    names[i] = szName;
                }
            }
            result.before = stress::TakeReadings();
            for (int i = 0; i < result.nQueries; ++i) {
                if (i == result.nQueries / 2)
                    result.halfway = stress::TakeReadings();
                if (!lookUp(i)) {
                    result.nTimedOut = i;
                    return test_support::CloseWithEscape(driver);
                }
            }
            result.after = stress::TakeReadings();
            result.measured = true;
            test_support::CloseWithEscape(driver);
        },
        10000);

    ASSERT_TRUE(test_support::RanAndClosed(run));
    ASSERT_EQ(result.nTimedOut, -1) << "no notification for lookup " << result.nTimedOut;
    EXPECT_EQ(host.Wrong(), 0) << "notifications with another text than the character looked up";
    // Each character's strokes were shown, by the pane's name for them.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(names[i], std::wstring(L"\u201C") + kChars[i] + L"\u201D\u7684\u7B14\u987A") << "lookup " << i;
    ASSERT_TRUE(result.measured);
    PrintFigures("stroke lookups in one dialog", result.nQueries,
                 stress::GrewWithinBounds(result.before, result.after));
    const ::testing::AssertionResult grown = stress::GrewWithinBounds(result.halfway, result.after);
    PrintFigures("stroke lookups in one dialog, the later half", result.nQueries - result.nQueries / 2, grown);
    EXPECT_TRUE(grown);
}

}  // namespace

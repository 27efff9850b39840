// Subclasses over the system's chain: any order of removal, a guard around
// every message, and neither the window nor the object left pointing at the
// other when one of them goes.

#include <gtest/gtest.h>

#include <windows.h>

#include <new>
#include <string>
#include <vector>

#include "framework/window_subclass.h"

namespace {

constexpr UINT WM_PROBE = WM_APP + 11;  // answered by the window's own procedure with lParam + 1

LRESULT CALLBACK OwnProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_PROBE)
        return lParam + 1;
    return DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

// A plain window of this thread whose own procedure answers WM_PROBE.
class ProbeWindow {
public:
    ProbeWindow()
    {
        WNDCLASSW cls{};
        cls.lpfnWndProc = &OwnProc;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.lpszClassName = L"lumbek.SubclassProbe";
        RegisterClassW(&cls);
        m_hWnd = CreateWindowExW(0, cls.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, cls.hInstance,
                                 nullptr);
    }
    ~ProbeWindow()
    {
        if (IsWindow(m_hWnd))
            DestroyWindow(m_hWnd);
    }
    ProbeWindow(const ProbeWindow&) = delete;
    ProbeWindow& operator=(const ProbeWindow&) = delete;
    HWND Hwnd() const { return m_hWnd; }
    void Destroy() { DestroyWindow(m_hWnd); }

private:
    HWND m_hWnd = nullptr;
};

// Records its name for each WM_PROBE it sees, then adds nAdd to what the
// rest of the chain answers; throws instead when told to.
class RecordingSubclass : public CWindowSubclass {
public:
    RecordingSubclass(std::wstring* pTrace, wchar_t chName, LRESULT nAdd)
        : m_pTrace(pTrace), m_chName(chName), m_nAdd(nAdd)
    {
    }
    ~RecordingSubclass() override { Unsubclass(); }
    bool m_bThrow = false;

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override
    {
        if (nMessage != WM_PROBE)
            return Default(nMessage, wParam, lParam);
        m_pTrace->push_back(m_chName);
        if (m_bThrow)
            throw std::bad_alloc();
        return Default(nMessage, wParam, lParam) + m_nAdd;
    }

private:
    std::wstring* m_pTrace;
    wchar_t m_chName;
    LRESULT m_nAdd;
};

// columns: which of the three is removed first, second, third
struct RemovalRow {
    const char* name;
    int order[3];
};

TEST(WindowSubclass, SubclassesGoInAnyOrderAndLeaveTheOthersInPlace)
{
    const RemovalRow rows[] = {
        {"last_installed_first", {2, 1, 0}},
        {"first_installed_first", {0, 1, 2}},
        {"middle_first", {1, 0, 2}},
        {"middle_last", {0, 2, 1}},
    };
    const LRESULT adds[3] = {10, 200, 3000};
    for (const RemovalRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProbeWindow window;
        ASSERT_NE(window.Hwnd(), nullptr);
        std::wstring trace;
        RecordingSubclass a(&trace, L'a', adds[0]), b(&trace, L'b', adds[1]), c(&trace, L'c', adds[2]);
        RecordingSubclass* subclasses[3] = {&a, &b, &c};
        for (RecordingSubclass* p : subclasses)
            ASSERT_TRUE(p->Subclass(window.Hwnd()));
        EXPECT_FALSE(a.Subclass(window.Hwnd())) << "a second install of one object";

        // The last installed sees a message first.
        EXPECT_EQ(SendMessageW(window.Hwnd(), WM_PROBE, 0, 1), 2 + 10 + 200 + 3000);
        EXPECT_EQ(trace, L"cba");
        LRESULT nExpected = 2 + 10 + 200 + 3000;
        std::wstring expectedTrace = L"cba";
        for (int nRemoved : row.order) {
            subclasses[nRemoved]->Unsubclass();
            nExpected -= adds[nRemoved];
            expectedTrace.erase(expectedTrace.find(static_cast<wchar_t>(L'a' + nRemoved)), 1);
            trace.clear();
            EXPECT_EQ(SendMessageW(window.Hwnd(), WM_PROBE, 0, 1), nExpected);
            EXPECT_EQ(trace, expectedTrace);
        }
        EXPECT_EQ(GetWindowLongPtrW(window.Hwnd(), GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&OwnProc))
            << "the window's own procedure is back";
    }
}

TEST(WindowSubclass, AnExceptionEndsThatHandlerAndTheWindowGoesOn)
{
    ProbeWindow window;
    std::wstring trace;
    RecordingSubclass inner(&trace, L'i', 10);
    RecordingSubclass outer(&trace, L'o', 200);
    ASSERT_TRUE(inner.Subclass(window.Hwnd()));
    ASSERT_TRUE(outer.Subclass(window.Hwnd()));
    inner.m_bThrow = true;
    // The throwing link answers 0, which the outer link adds to.
    EXPECT_EQ(SendMessageW(window.Hwnd(), WM_PROBE, 0, 1), 200);
    EXPECT_EQ(trace, L"oi");
    inner.m_bThrow = false;
    trace.clear();
    EXPECT_EQ(SendMessageW(window.Hwnd(), WM_PROBE, 0, 1), 2 + 10 + 200);
    EXPECT_EQ(trace, L"oi");
}

TEST(WindowSubclass, AFailedPaintLeavesTheWindowValidated)
{
    class ThrowingPaint : public CWindowSubclass {
    protected:
        LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override
        {
            if (nMessage == WM_PAINT)
                throw std::bad_alloc();  // before the window's own paint validates it
            return Default(nMessage, wParam, lParam);
        }
    };
    ProbeWindow window;
    ThrowingPaint painting;
    ASSERT_TRUE(painting.Subclass(window.Hwnd()));
    // Only a visible window has a region to paint.
    ShowWindow(window.Hwnd(), SW_SHOWNOACTIVATE);
    InvalidateRect(window.Hwnd(), nullptr, FALSE);
    RECT rc{};
    ASSERT_TRUE(GetUpdateRect(window.Hwnd(), &rc, FALSE));
    UpdateWindow(window.Hwnd());
    EXPECT_FALSE(GetUpdateRect(window.Hwnd(), &rc, FALSE)) << "the same paint would come back at once";
}

TEST(WindowSubclass, AWindowDestroyedFirstLetsGoOfItsSubclass)
{
    std::wstring trace;
    RecordingSubclass subclass(&trace, L's', 10);
    {
        ProbeWindow window;
        ASSERT_TRUE(subclass.Subclass(window.Hwnd()));
        EXPECT_EQ(subclass.GetSafeHwnd(), window.Hwnd());
        window.Destroy();
    }
    EXPECT_EQ(subclass.GetSafeHwnd(), nullptr);
    // Free again for another window.
    ProbeWindow next;
    ASSERT_TRUE(subclass.Subclass(next.Hwnd()));
    EXPECT_EQ(SendMessageW(next.Hwnd(), WM_PROBE, 0, 1), 2 + 10);
}

TEST(WindowSubclass, AnObjectDestroyedFirstTakesItselfOutOfTheChain)
{
    ProbeWindow window;
    std::wstring trace;
    RecordingSubclass kept(&trace, L'k', 10);
    ASSERT_TRUE(kept.Subclass(window.Hwnd()));
    {
        RecordingSubclass gone(&trace, L'g', 200);
        ASSERT_TRUE(gone.Subclass(window.Hwnd()));
    }
    trace.clear();
    EXPECT_EQ(SendMessageW(window.Hwnd(), WM_PROBE, 0, 1), 2 + 10);
    EXPECT_EQ(trace, L"k");
}

}  // namespace

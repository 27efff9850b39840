// The framework layer: message maps chained to their base, run-time class
// information, C++ exceptions stopped at the dialog procedure, the module
// state guard, texts, and the ownership of GDI wrappers, DCs and kernel
// handles.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "framework/afx.h"
#include "framework/scoped_dc.h"
#include "tests/framework/framework_test_resources.h"

namespace {

// Two levels of maps: which handler a message reaches.
class CBaseTarget : public CCmdTarget {
public:
    std::vector<std::string> calls;

protected:
    void OnPaint() { calls.push_back("base paint"); }
    void OnDestroy() { calls.push_back("base destroy"); }
    void OnBaseCommand() { calls.push_back("base command 7"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_COMMAND(7, OnBaseCommand)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
protected:
    void OnPaint() { calls.push_back("derived paint"); }
    void OnClicked() { calls.push_back("derived clicked 7"); }
    LRESULT OnCustom(WPARAM wParam, LPARAM lParam)
    {
        calls.push_back("derived custom " + std::to_string(wParam) + " " + std::to_string(lParam));
        return 42;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
    ON_WM_PAINT()
    ON_BN_CLICKED(7, OnClicked)
    ON_MESSAGE(WM_APP + 1, OnCustom)
END_MESSAGE_MAP()

TEST(MessageMap, DerivedEntriesComeFirstAndTheBaseMapStillServes)
{
    struct Case {
        UINT nMessage;
        WPARAM wParam;
        LPARAM lParam;
        bool bHandled;
        const char* call;  // the handler reached, "" when none
        LRESULT nResult;
    };
    // columns: message, wParam, lParam, handled, handler reached, result
    const Case cases[] = {
        {WM_PAINT, 0, 0, true, "derived paint", 0},
        {WM_DESTROY, 0, 0, true, "base destroy", 0},
        {WM_APP + 1, 5, 6, true, "derived custom 5 6", 42},
        {WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), 0, true, "derived clicked 7", 0},
        // Another notification code from control 7: not a click; the base's
        // command entry only takes code 0 either, so nothing handles it.
        {WM_COMMAND, MAKEWPARAM(7, EN_CHANGE), 0, false, "", 0},
        {WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), 0, false, "", 0},
        {WM_SIZE, 0, 0, false, "", 0},
    };
    for (const Case& c : cases) {
        CDerivedTarget target;
        LRESULT nResult = -1;
        const bool bHandled = target.DispatchMessageMap(c.nMessage, c.wParam, c.lParam, &nResult);
        SCOPED_TRACE(::testing::Message() << "message 0x" << std::hex << c.nMessage << " wParam 0x" << c.wParam);
        EXPECT_EQ(bHandled, c.bHandled);
        EXPECT_EQ(target.calls.empty() ? std::string() : target.calls.front(), std::string(c.call));
        EXPECT_LE(target.calls.size(), 1u);
        if (c.bHandled) {
            EXPECT_EQ(nResult, c.nResult);
        }
    }
}

// A dialog class of the tests' own, declared as the product declares its
// dialog.
class CNamedDialog : public CDialog {
    DECLARE_DYNAMIC(CNamedDialog)
public:
    CNamedDialog() : CDialog(IDD_FRAMEWORK_TEST) {}

private:
    int m_nPadding = 0;  // makes the object larger than its base
};

IMPLEMENT_DYNAMIC(CNamedDialog, CDialog)

TEST(RuntimeClass, NamesTheClassAndItsBases)
{
    CNamedDialog dialog;
    const CRuntimeClass* pClass = dialog.GetRuntimeClass();
    EXPECT_STREQ(pClass->m_lpszClassName, "CNamedDialog");
    ASSERT_NE(pClass->m_pBaseClass, nullptr);
    EXPECT_STREQ(pClass->m_pBaseClass->m_lpszClassName, "CDialog");
    EXPECT_EQ(pClass->m_nObjectSize, static_cast<int>(sizeof(CNamedDialog)));
    EXPECT_GT(pClass->m_nObjectSize, pClass->m_pBaseClass->m_nObjectSize);
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CDialog)));
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(dialog.IsKindOf(RUNTIME_CLASS(CEdit)));
    CEdit edit;
    EXPECT_FALSE(edit.IsKindOf(RUNTIME_CLASS(CDialog)));
}

// A dialog on the tests' own template whose handlers run out of memory.
class CThrowingDialog : public CDialog {
public:
    explicit CThrowingDialog(bool bThrowInInit) : CDialog(IDD_FRAMEWORK_TEST), m_bThrowInInit(bThrowInInit) {}

    int m_nCustomRuns = 0;
    bool m_bAfterThrow = false;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Queued before any throw: the custom message throws, then the
        // dialog is cancelled as a person would.
        ::PostMessageW(m_hWnd, WM_APP + 2, 0, 0);
        ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        if (m_bThrowInInit)
            throw std::bad_alloc();
        return TRUE;
    }

    LRESULT OnCustom(WPARAM, LPARAM)
    {
        ++m_nCustomRuns;
        throw std::bad_alloc();
    }

private:
    bool m_bThrowInInit;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingDialog, CDialog)
    ON_MESSAGE(WM_APP + 2, OnCustom)
END_MESSAGE_MAP()

TEST(DialogProcedure, OutOfMemoryInAHandlerEndsThatHandlerOnly)
{
    for (bool bThrowInInit : {false, true}) {
        SCOPED_TRACE(bThrowInInit ? "OnInitDialog throws too" : "a message handler throws");
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        CThrowingDialog dialog(bThrowInInit);
        // Had the exception crossed the dialog procedure, the program would
        // end here; instead the cancel queued behind it ends the run.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.m_nCustomRuns, 1);
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    }
}

// A dialog whose handlers answer with known values, sent to itself once it
// is initialised.
class CAnsweringDialog : public CDialog {
public:
    CAnsweringDialog() : CDialog(IDD_FRAMEWORK_TEST) {}

    struct Sent {
        UINT nMessage;
        LRESULT nResult;  // what SendMessage gave back
    };
    std::vector<Sent> m_sent;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        for (UINT nMessage : std::initializer_list<UINT>{WM_CTLCOLORSTATIC, WM_CTLCOLORDLG, WM_QUERYDRAGICON,
                                                         WM_VKEYTOITEM, WM_CHARTOITEM,
                                                         WM_COMPAREITEM, WM_APP + 3})
            m_sent.push_back({nMessage, ::SendMessageW(m_hWnd, nMessage, 0, 0)});
        ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return TRUE;
    }
    LRESULT OnAnswer(WPARAM, LPARAM) { return 0x5A5A; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAnsweringDialog, CDialog)
    ON_MESSAGE(WM_CTLCOLORSTATIC, OnAnswer)
    ON_MESSAGE(WM_CTLCOLORDLG, OnAnswer)
    ON_MESSAGE(WM_QUERYDRAGICON, OnAnswer)
    ON_MESSAGE(WM_VKEYTOITEM, OnAnswer)
    ON_MESSAGE(WM_CHARTOITEM, OnAnswer)
    ON_MESSAGE(WM_COMPAREITEM, OnAnswer)
    ON_MESSAGE(WM_APP + 3, OnAnswer)
END_MESSAGE_MAP()

// The sender gets the handler's result, whichever of its two ways the
// dialog manager takes it: the return value for colours, comparisons, keys
// to items and the drag icon, DWLP_MSGRESULT for everything else.
TEST(DialogProcedure, EveryHandledMessageGivesItsSenderTheHandlersResult)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CAnsweringDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(dialog.m_sent.size(), 7u);
    for (const CAnsweringDialog::Sent& sent : dialog.m_sent)
        EXPECT_EQ(sent.nResult, 0x5A5A) << "message 0x" << std::hex << sent.nMessage;
}

TEST(ModuleState, GuardMakesItsModuleCurrentAndRestoresTheOuterOne)
{
    AFX_MODULE_STATE outer;
    outer.m_hCurrentResourceHandle = reinterpret_cast<HINSTANCE>(0x1000);
    AFX_MODULE_STATE inner;
    inner.m_hCurrentResourceHandle = reinterpret_cast<HINSTANCE>(0x2000);

    const HINSTANCE hProcess = AfxGetResourceHandle();
    EXPECT_EQ(hProcess, ::GetModuleHandleW(nullptr));
    {
        AFX_MANAGE_STATE(&outer);
        EXPECT_EQ(AfxGetResourceHandle(), outer.m_hCurrentResourceHandle);
        {
            AFX_MANAGE_STATE(&inner);
            EXPECT_EQ(AfxGetResourceHandle(), inner.m_hCurrentResourceHandle);
        }
        EXPECT_EQ(AfxGetResourceHandle(), outer.m_hCurrentResourceHandle);
    }
    EXPECT_EQ(AfxGetResourceHandle(), hProcess);
}

TEST(ModuleState, GuardIsPerThread)
{
    AFX_MODULE_STATE state;
    state.m_hCurrentResourceHandle = reinterpret_cast<HINSTANCE>(0x3000);
    AFX_MANAGE_STATE(&state);
    HINSTANCE hSeenByOtherThread = nullptr;
    HANDLE hThread = ::CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            *static_cast<HINSTANCE*>(p) = AfxGetResourceHandle();
            return 0;
        },
        &hSeenByOtherThread, 0, nullptr);
    ASSERT_NE(hThread, nullptr);
    ::WaitForSingleObject(hThread, INFINITE);
    ::CloseHandle(hThread);
    EXPECT_EQ(hSeenByOtherThread, ::GetModuleHandleW(nullptr));
    EXPECT_EQ(AfxGetResourceHandle(), state.m_hCurrentResourceHandle);
}

TEST(Text, ReplaceIsOneLeftToRightPassOverNonOverlappingOccurrences)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* oldText;
        const wchar_t* newText;
        const wchar_t* expected;
        int nReplaced;
    };
    // columns: text, old, new, result, count
    const Case cases[] = {
        {L"aaa", L"aa", L"b", L"ba", 1},
        {L"\r\n\r\n", L"\r\n", L"\r\n  ", L"\r\n  \r\n  ", 2},
        {L"xyx", L"x", L"xx", L"xxyxx", 2},  // inserted text is not searched again
        {L"abc", L"", L"z", L"abc", 0},
        {L"abc", L"d", L"z", L"abc", 0},
        {L"abc", L"b", nullptr, L"ac", 1},
    };
    for (const Case& c : cases) {
        CString text(c.text);
        EXPECT_EQ(text.Replace(c.oldText, c.newText), c.nReplaced) << ::testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(std::wstring(text), std::wstring(c.expected));
    }
}

TEST(Text, CutsClampToTheText)
{
    const CString text(L"abcd");
    EXPECT_EQ(std::wstring(text.Left(2)), L"ab");
    EXPECT_EQ(std::wstring(text.Left(9)), L"abcd");
    EXPECT_EQ(std::wstring(text.Left(-1)), L"");
    EXPECT_EQ(std::wstring(text.Right(1)), L"d");
    EXPECT_EQ(std::wstring(text.Right(9)), L"abcd");
    EXPECT_EQ(std::wstring(CString(L"").Right(1)), L"");
    EXPECT_EQ(std::wstring(CString(static_cast<const wchar_t*>(nullptr))), L"");
    CString spaced(L" \t\u3000a b\u00A0\r\n");
    EXPECT_EQ(std::wstring(spaced.Trim()), L"a b");
}

TEST(Text, LoadStringTakesTheCurrentModulesStringWhole)
{
    CString text(L"before");
    EXPECT_TRUE(text.LoadString(IDS_FRAMEWORK_TEST_TEXT));
    EXPECT_EQ(std::wstring(text), L"framework \u6587\u5B57");
    EXPECT_FALSE(text.LoadString(IDS_FRAMEWORK_TEST_MISSING));
    EXPECT_EQ(std::wstring(text), L"");
}

bool IsGone(HGDIOBJ hObject)
{
    return ::GetObjectType(hObject) == 0;
}

TEST(GdiWrappers, OwnExactlyOnceAcrossMovesAndRefuseASecondCreate)
{
    HGDIOBJ hFirst = nullptr;
    {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(2, 2, 1, 1, nullptr));
        hFirst = bitmap.GetSafeHandle();
        // A second create on a full wrapper is refused and leaks nothing.
        EXPECT_FALSE(bitmap.CreateBitmap(3, 3, 1, 1, nullptr));
        EXPECT_EQ(bitmap.GetSafeHandle(), hFirst);

        CBitmap moved(std::move(bitmap));
        EXPECT_EQ(bitmap.GetSafeHandle(), nullptr);
        EXPECT_EQ(moved.GetSafeHandle(), hFirst);
        EXPECT_FALSE(IsGone(hFirst));
    }
    EXPECT_TRUE(IsGone(hFirst));

    CRgn region;
    ASSERT_TRUE(region.CreateRectRgn(0, 0, 4, 4));
    HGDIOBJ hRegion = region.GetSafeHandle();
    CRgn other;
    ASSERT_TRUE(other.CreateRectRgn(1, 1, 2, 2));
    HGDIOBJ hOther = other.GetSafeHandle();
    other = std::move(region);  // deletes what `other` held
    EXPECT_TRUE(IsGone(hOther));
    EXPECT_EQ(other.GetSafeHandle(), hRegion);
}

TEST(GdiWrappers, ABorrowedDcStaysAndTheMemoryDcIsDeleted)
{
    HDC hScreenCompatible = ::CreateCompatibleDC(nullptr);
    {
        const CDC borrowed(hScreenCompatible);
        EXPECT_EQ(borrowed.GetSafeHdc(), hScreenCompatible);
    }
    EXPECT_EQ(::GetObjectType(hScreenCompatible), static_cast<DWORD>(OBJ_MEMDC));
    ::DeleteDC(hScreenCompatible);

    HDC hCreated = nullptr;
    {
        CDeletingMemoryDC created;
        ASSERT_TRUE(created.Create(nullptr));
        hCreated = created.GetSafeHdc();
        // A second create on a full wrapper is refused and leaks nothing.
        EXPECT_FALSE(created.Create(nullptr));
        EXPECT_EQ(created.GetSafeHdc(), hCreated);
    }
    EXPECT_EQ(::GetObjectType(hCreated), 0u);
}

TEST(GdiWrappers, FillSolidRectLeavesItsColourAsBackground)
{
    CDeletingMemoryDC dc;
    ASSERT_TRUE(dc.Create(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(4, 4, 1, 1, nullptr));
    const int nSaved = dc.SaveDC();
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 4, 4, RGB(255, 255, 255));
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(255, 255, 255));
    dc.RestoreDC(nSaved);
    EXPECT_NE(dc.GetCurrentObject(OBJ_BITMAP), bitmap.GetSafeHandle());
}

}  // namespace

#include "tests/stress/exhaustion_support.h"

namespace stress {

GdiTableFill::GdiTableFill(int nFree)
{
    m_bitmaps.reserve(70000);
    for (;;) {
        HBITMAP hBitmap = CreateBitmap(1, 1, 1, 1, nullptr);
        if (hBitmap == nullptr)
            break;
        m_bitmaps.push_back(hBitmap);
    }
    for (int i = 0; i < nFree && !m_bitmaps.empty(); ++i) {
        DeleteObject(m_bitmaps.back());
        m_bitmaps.pop_back();
    }
}

void GdiTableFill::Release()
{
    for (HBITMAP hBitmap : m_bitmaps)
        DeleteObject(hBitmap);
    m_bitmaps.clear();
}

namespace {

BOOL CALLBACK CountDialogs(HWND hWnd, LPARAM lParam)
{
    wchar_t szClass[16] = {};
    GetClassNameW(hWnd, szClass, 16);
    if (lstrcmpW(szClass, L"#32770") == 0)
        ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

}  // namespace

::testing::AssertionResult DialogGoneAndOwnerBack(HWND hDialog, HWND hOwner)
{
    int nDialogs = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountDialogs, reinterpret_cast<LPARAM>(&nDialogs));
    if (hDialog == nullptr)
        return ::testing::AssertionFailure() << "no dialog was seen";
    if (IsWindow(hDialog))
        return ::testing::AssertionFailure() << "the dialog's window outlives the call";
    if (nDialogs != 0)
        return ::testing::AssertionFailure() << nDialogs << " dialog windows left on the host's thread";
    if (!IsWindowEnabled(hOwner))
        return ::testing::AssertionFailure() << "the owner stays disabled";
    return ::testing::AssertionSuccess();
}

}  // namespace stress

#include "tools/picture_library/progress.h"

#include "tools/picture_library/console_output.h"

namespace picture_library {
namespace {

constexpr ULONGLONG kShowEveryMs = 200;

}  // namespace

ProgressLine::ProgressLine(bool bShown) : m_bShown(bShown) {}

void ProgressLine::Start(const std::wstring& what, size_t nTotal)
{
    m_what = what;
    m_nTotal = nTotal;
    m_nDone = 0;
    m_nStartMs = GetTickCount64();
    m_nShownMs = m_nStartMs;
    m_bStarted = true;
    if (m_bShown)
        Show();
}

void ProgressLine::ShowIfDue()
{
    if (m_bShown && m_bStarted && GetTickCount64() - m_nShownMs >= kShowEveryMs)
        Show();
}

void ProgressLine::Finish()
{
    if (!m_bStarted)
        return;
    if (m_bShown) {
        Show();
        WriteText(GetStdHandle(STD_ERROR_HANDLE), L"\n");
    }
    m_bStarted = false;
}

void ProgressLine::Show()
{
    const ULONGLONG nNowMs = GetTickCount64();
    const size_t nDone = m_nDone.load(std::memory_order_relaxed);
    const ULONGLONG nElapsedMs = nNowMs - m_nStartMs;
    std::wstring line = m_what + L": " + std::to_wstring(nDone) + L" of " + std::to_wstring(m_nTotal);
    if (nElapsedMs > 0)
        line += L", " + std::to_wstring(nDone * 1000 / nElapsedMs) + L" a second";
    // Spaces wipe what a longer line before left.
    const size_t nLength = line.size();
    if (nLength < m_nShownLength)
        line.append(m_nShownLength - nLength, L' ');
    m_nShownLength = nLength;
    m_nShownMs = nNowMs;
    WriteText(GetStdHandle(STD_ERROR_HANDLE), L"\r" + line);
}

}  // namespace picture_library

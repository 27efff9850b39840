#include "tools/picture_library/support/progress.h"

#include <chrono>

#include "tools/picture_library/platform/console_output.h"

namespace picture_library {
namespace {

constexpr std::uint64_t kShowEveryMs = 200;
constexpr std::uint64_t kRateOverMs = 3000;

std::uint64_t NowMs()
{
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

std::wstring Duration(std::uint64_t nSeconds)
{
    if (nSeconds < 120)
        return std::to_wstring(nSeconds) + L" s";
    return std::to_wstring(nSeconds / 60) + L" min " + std::to_wstring(nSeconds % 60) + L" s";
}

}  // namespace

ProgressLine::ProgressLine(bool bShown) : m_bShown(bShown)
{
}

void ProgressLine::Start(const std::wstring& what, size_t nTotal)
{
    m_what = what;
    m_nTotal = nTotal;
    m_nDone = 0;
    m_nStartMs = NowMs();
    m_nShownMs = m_nStartMs;
    m_recent.assign(1, Sample{m_nStartMs, 0});
    m_bStarted = true;
    if (m_bShown)
        Show();
}

void ProgressLine::ShowIfDue()
{
    if (m_bShown && m_bStarted && NowMs() - m_nShownMs >= kShowEveryMs)
        Show();
}

void ProgressLine::Finish()
{
    if (!m_bStarted)
        return;
    if (m_bShown) {
        Show();
        WriteText(Stream::Err, L"\n");
    }
    m_bStarted = false;
}

void ProgressLine::Show()
{
    const std::uint64_t nNowMs = NowMs();
    const size_t nDone = m_nDone.load(std::memory_order_relaxed);
    m_recent.push_back(Sample{nNowMs, nDone});
    while (m_recent.size() > 2 && nNowMs - m_recent[1].nMs >= kRateOverMs)
        m_recent.pop_front();
    std::wstring line = m_what + L": " + std::to_wstring(nDone) + L" of " + std::to_wstring(m_nTotal);
    const std::uint64_t nSpanMs = nNowMs - m_recent.front().nMs;
    const size_t nSpanDone = nDone - m_recent.front().nDone;
    if (nSpanMs > 0 && nSpanDone > 0) {
        const std::uint64_t nRate = nSpanDone * 1000ULL / nSpanMs;
        line += L", " + std::to_wstring(nRate) + L" a second";
        if (nDone < m_nTotal)
            line += L", " + Duration((m_nTotal - nDone) * nSpanMs / nSpanDone / 1000) + L" left";
    }
    // Spaces wipe what a longer line before left.
    const size_t nLength = line.size();
    if (nLength < m_nShownLength)
        line.append(m_nShownLength - nLength, L' ');
    m_nShownLength = nLength;
    m_nShownMs = nNowMs;
    WriteText(Stream::Err, L"\r" + line);
}

}  // namespace picture_library

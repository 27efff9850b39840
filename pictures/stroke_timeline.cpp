#include "pictures/stroke_timeline.h"

#include <algorithm>
#include <cmath>

namespace pictures {

long long StrokeDurationMs(double fMedianLength)
{
    // Lengths come from outside data: a NaN or a negative length is a dot.
    const double fMs = std::isfinite(fMedianLength) && fMedianLength > 0 ? fMedianLength * kStrokeMsPerUnit : 0;
    return std::clamp(static_cast<long long>(std::lround(std::min(fMs, 1e9))), kShortestStrokeMs, kLongestStrokeMs);
}

StrokeTimeline::StrokeTimeline(const std::vector<double>& medianLengths)
{
    m_startsMs.reserve(medianLengths.size());
    m_durationsMs.reserve(medianLengths.size());
    long long nAt = 0;
    for (const double fLength : medianLengths) {
        if (!m_startsMs.empty())
            nAt += kStrokePauseMs;
        const long long nDuration = StrokeDurationMs(fLength);
        m_startsMs.push_back(nAt);
        m_durationsMs.push_back(nDuration);
        nAt += nDuration;
    }
    m_nTotalMs = nAt;
}

void StrokeTimeline::Play(long long nNowMs)
{
    m_nOriginMs = nNowMs;
    m_nElapsedMs = 0;
    m_bPaused = false;
}

void StrokeTimeline::Pause(long long nNowMs)
{
    if (m_bPaused)
        return;
    m_nElapsedMs = Elapsed(nNowMs);
    m_bPaused = true;
}

void StrokeTimeline::Resume(long long nNowMs)
{
    if (!m_bPaused)
        return;
    m_nOriginMs = nNowMs - m_nElapsedMs;
    m_bPaused = false;
}

void StrokeTimeline::SkipToEnd()
{
    m_nElapsedMs = m_nTotalMs;
    m_bPaused = true;
}

long long StrokeTimeline::Elapsed(long long nNowMs) const
{
    const long long nElapsed = m_bPaused ? m_nElapsedMs : nNowMs - m_nOriginMs;
    // A clock that went back shows the beginning, not a time before it.
    return std::clamp<long long>(nElapsed, 0, m_nTotalMs);
}

StrokesShown StrokeTimeline::ShownAt(long long nNowMs) const
{
    const long long nElapsed = Elapsed(nNowMs);
    StrokesShown shown;
    for (std::size_t i = 0; i < m_startsMs.size(); ++i) {
        const long long nEnd = m_startsMs[i] + m_durationsMs[i];
        if (nElapsed >= nEnd) {
            shown.nDone = i + 1;
            continue;
        }
        if (nElapsed > m_startsMs[i])
            shown.fCurrent = static_cast<double>(nElapsed - m_startsMs[i]) / static_cast<double>(m_durationsMs[i]);
        break;
    }
    return shown;
}

long long StrokeTimeline::NextChangeMs(long long nNowMs) const
{
    if (!Running(nNowMs))
        return -1;
    const long long nElapsed = Elapsed(nNowMs);
    for (std::size_t i = 0; i < m_startsMs.size(); ++i) {
        const long long nEnd = m_startsMs[i] + m_durationsMs[i];
        if (nElapsed < m_startsMs[i])
            return nNowMs + (m_startsMs[i] - nElapsed);
        if (nElapsed < nEnd)
            return nNowMs + std::min(kStrokeFrameMs, nEnd - nElapsed);
    }
    return -1;
}

}  // namespace pictures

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

StrokeTimeline::StrokeTimeline(const std::vector<double>& medianLengths) : m_medianLengths(medianLengths)
{
    Schedule();
}

void StrokeTimeline::Schedule()
{
    m_startsMs.clear();
    m_durationsMs.clear();
    m_startsMs.reserve(m_medianLengths.size());
    m_durationsMs.reserve(m_medianLengths.size());
    const auto AtPace = [this](long long nMs) { return nMs * m_nPacePercent / 100; };
    long long nAt = 0;
    for (const double fLength : m_medianLengths) {
        if (!m_startsMs.empty())
            nAt += AtPace(kStrokePauseMs);
        const long long nDuration = AtPace(StrokeDurationMs(fLength));
        m_startsMs.push_back(nAt);
        m_durationsMs.push_back(nDuration);
        nAt += nDuration;
    }
    m_nTotalMs = nAt;
}

void StrokeTimeline::SetPacePercent(int nPercent, long long nNowMs)
{
    nPercent = std::clamp(nPercent, 10, 1000);
    if (nPercent == m_nPacePercent)
        return;
    // Where the animation stands, as a share of the whole, is kept: an
    // elapsed time scaled as the times are.
    const long long nElapsed = std::llround(static_cast<double>(Elapsed(nNowMs)) * nPercent / m_nPacePercent);
    m_nPacePercent = nPercent;
    Schedule();
    if (m_bPaused)
        m_nElapsedMs = nElapsed;
    else
        m_nOriginMs = nNowMs - nElapsed;
}

void StrokeTimeline::ShowStrokes(std::size_t nStrokes)
{
    m_bPaused = true;
    if (nStrokes == 0 || m_startsMs.empty())
        m_nElapsedMs = 0;
    else if (nStrokes >= m_startsMs.size())
        m_nElapsedMs = m_nTotalMs;
    else
        m_nElapsedMs = m_startsMs[nStrokes - 1] + m_durationsMs[nStrokes - 1];
}

void StrokeTimeline::StepForward(long long nNowMs)
{
    ShowStrokes(ShownAt(nNowMs).nDone + 1);
}

void StrokeTimeline::StepBack(long long nNowMs)
{
    const StrokesShown shown = ShownAt(nNowMs);
    ShowStrokes(shown.fCurrent > 0 || shown.nDone == 0 ? shown.nDone : shown.nDone - 1);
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

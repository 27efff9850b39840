/*
 * Steps a frame index through the playable frames and counts finished plays to decide between
 * another loop and the end. m_nPlayable starts as the frame count, only shrinks, and stays at
 * least 1, which keeps m_frame a valid index into the delays.
 */
#include "pictures/animation_timeline.h"

#include <algorithm>
#include <utility>

namespace pictures {

namespace {

// Browsers' floor: a declared delay of 10 ms or less plays as 100 ms.
constexpr int kShortestDeclared = 1;
constexpr int kShortDelayPlayedMs = 100;

}  // namespace

int PlayedDelayMs(int nHundredths)
{
    // So 1 plays as 100 ms, but 2 plays as 20 ms.
    return nHundredths <= kShortestDeclared ? kShortDelayPlayedMs : nHundredths * 10;
}

AnimationTimeline::AnimationTimeline(std::vector<int> delaysMs, int nLoopCount)
    : m_delaysMs(std::move(delaysMs)), m_nLoopCount(nLoopCount)
{
    if (m_delaysMs.empty())
        m_delaysMs.push_back(kShortDelayPlayedMs);
    m_nPlayable = m_delaysMs.size();
    m_ended = m_nPlayable <= 1;
}

bool AnimationTimeline::Advance()
{
    m_restarted = false;
    if (m_ended || m_paused)
        return false;
    if (m_frame + 1 < m_nPlayable) {
        ++m_frame;
        return true;
    }
    ++m_nPlaysDone;
    // With a loop count of 2, the ends of plays 1 and 2 restart and the end of play 3 does not.
    // kNoLoopCount is negative and fails both tests.
    const bool bLoopsLeft = m_nLoopCount == 0 || (m_nLoopCount > 0 && m_nPlaysDone <= m_nLoopCount);
    // A timeline cut short by EndBefore does not loop, even when loops are left.
    if (m_nPlayable < m_delaysMs.size() || !bLoopsLeft) {
        m_ended = true;
        return false;
    }
    m_frame = 0;
    m_restarted = true;
    return true;
}

void AnimationTimeline::EndBefore(std::size_t nBadFrame)
{
    // Bad frame 3 of 5 leaves frames 0 to 2; bad frame 0 still leaves one.
    m_nPlayable = std::clamp<std::size_t>(nBadFrame, 1, m_nPlayable);
    m_frame = std::min(m_frame, m_nPlayable - 1);
    m_ended = true;
    m_paused = false;
    m_restarted = false;
}

void AnimationTimeline::Replay()
{
    m_frame = 0;
    m_nPlaysDone = 0;
    m_ended = m_nPlayable <= 1;
    m_paused = false;
    m_restarted = false;
}

void AnimationTimeline::SkipToEnd()
{
    m_frame = m_nPlayable - 1;
    m_ended = true;
    m_paused = false;
    m_restarted = false;
}

}  // namespace pictures

/*
 * Keeps the timeline's frame and the composed canvas in step while frames are decoded one by one.
 * Start rewinds both and composes frame 0; Step moves the timeline first and then composes what it
 * points to. When decoding fails, the timeline is cut back with EndBefore.
 */
#include "pictures/animation_player.h"

#include <utility>

namespace pictures {

AnimationPlayer::AnimationPlayer(FrameDecoder decode, int width, int height, std::uint32_t key,
                                 AnimationTimeline timeline, std::uint32_t* pCanvas)
    : m_decode(std::move(decode)), m_compositor(width, height, key, pCanvas), m_timeline(std::move(timeline))
{
}

bool AnimationPlayer::ComposeCurrent()
{
    FrameImage frame;
    if (!m_decode(m_timeline.Frame(), frame))
        return false;
    m_compositor.Compose(frame);
    return true;
}

bool AnimationPlayer::Start()
{
    m_timeline.Replay();
    m_compositor.Restart();
    if (ComposeCurrent())
        return true;
    // Frame 0 stays the only playable frame, so the timeline is ended and no later Step advances.
    m_timeline.EndBefore(1);
    return false;
}

bool AnimationPlayer::Step()
{
    if (!m_timeline.Advance())
        return false;
    if (m_timeline.Restarted())
        m_compositor.Restart();
    if (ComposeCurrent())
        return true;
    // Advance has already moved on to the bad frame; if that is frame 4, this goes back to frame
    // 3.
    m_timeline.EndBefore(m_timeline.Frame());
    return false;
}

void AnimationPlayer::SkipToEnd()
{
    if (!Start())
        return;
    // Every frame composed in turn, since each one's disposal shapes the next;
    // the last loop ends where the first does.
    while (m_timeline.Frame() + 1 < m_timeline.FrameCount() && !m_timeline.Ended()) {
        // Decoded before the timeline moves, so a failure leaves the timeline on the frame
        // composed last.
        const std::size_t next = m_timeline.Frame() + 1;
        FrameImage frame;
        if (!m_decode(next, frame)) {
            m_timeline.EndBefore(next);
            return;
        }
        m_compositor.Compose(frame);
        m_timeline.Advance();
    }
    m_timeline.SkipToEnd();
}

bool AnimationPlayer::Replay()
{
    return Start();
}

}  // namespace pictures

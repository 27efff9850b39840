#pragma once
// Which frame of an animation shows, for how long, and when it ends: the
// frame delays and the loop count read as the major browsers read them.
// Platform-free; the pane's frame timer steps it.

#include <cstddef>
#include <vector>

namespace pictures {

// A GIF without the looping application extension.
constexpr int kNoLoopCount = -1;

// How long a frame of this declared delay (hundredths of a second) shows:
// delays of 0 and 1 hundredth play as 10, as browsers play them, so that a
// picture that asks for no delay cannot keep the thread busy.
int PlayedDelayMs(int nHundredths);

class AnimationTimeline {
public:
    // nLoopCount: kNoLoopCount plays once; 0 plays for ever; n plays n + 1
    // times (n repetitions after the first play). No frames is one frame.
    AnimationTimeline(std::vector<int> delaysMs, int nLoopCount);

    std::size_t Frame() const { return m_frame; }
    std::size_t FrameCount() const { return m_delaysMs.size(); }
    int DelayMs() const { return m_delaysMs[m_frame]; }
    bool Ended() const { return m_ended; }
    bool Paused() const { return m_paused; }
    // Whether a timer should run: not for one frame, paused or ended.
    bool Running() const { return !m_ended && !m_paused; }

    // The next frame, after the current one has shown its delay. Past the
    // last frame it starts the next loop at frame 0 (Restarted() says so),
    // or ends, staying on the last frame. False when nothing moved.
    bool Advance();
    bool Restarted() const { return m_restarted; }

    // A frame that cannot be shown: the animation ends on the frame before
    // it, and later loops never reach it.
    void EndBefore(std::size_t nBadFrame);

    void Pause() { m_paused = !m_ended; }
    void Resume() { m_paused = false; }
    // From frame 0 with every loop again (a new lookup, Enter, a click after
    // the end).
    void Replay();
    // The frame it ends on, at once, without playing (the system's setting
    // for animations is off).
    void SkipToEnd();

private:
    std::vector<int> m_delaysMs;
    std::size_t m_nPlayable;
    int m_nLoopCount;
    std::size_t m_frame = 0;
    long long m_nPlaysDone = 0;
    bool m_ended = false;
    bool m_paused = false;
    bool m_restarted = false;
};

}  // namespace pictures

#pragma once
// When each stroke of a character is drawn, and how far: strokes follow
// one another with a short pause between them, each taking a time set by
// the length of its median, so that a hand's pace shows. Platform-free:
// the pane asks it what to show at a time of its clock, and when the
// picture next changes, so that it repaints only while a stroke moves.

#include <cstddef>
#include <vector>

namespace pictures {

// The pace: a stroke takes this much per unit of its median's length (in
// the stroke data's 1024-unit frame), within the bounds below.
constexpr double kStrokeMsPerUnit = 1.0;
// A dot or a tick still takes long enough to be seen drawn; no stroke,
// whatever its data says, keeps the learner waiting longer than this.
constexpr long long kShortestStrokeMs = 240;
constexpr long long kLongestStrokeMs = 1600;
// The pause after each stroke, before the next begins.
constexpr long long kStrokePauseMs = 200;
// While a stroke moves the pane repaints at about the display's rate.
constexpr long long kStrokeFrameMs = 16;

// What shows: nDone strokes complete, and stroke nDone (when there is one)
// revealed along its median to fCurrent (0 to 1).
struct StrokesShown {
    std::size_t nDone = 0;
    double fCurrent = 0;
    friend bool operator==(const StrokesShown& a, const StrokesShown& b)
    {
        return a.nDone == b.nDone && a.fCurrent == b.fCurrent;
    }
};

// How long a stroke whose median is this long takes.
long long StrokeDurationMs(double fMedianLength);

class StrokeTimeline {
public:
    // One entry a stroke: its median's length. Starts paused at the
    // beginning; Play starts it.
    explicit StrokeTimeline(const std::vector<double>& medianLengths);

    std::size_t StrokeCount() const { return m_startsMs.size(); }
    // From the first stroke's start to the last one's end.
    long long TotalMs() const { return m_nTotalMs; }

    // From the beginning, at nNowMs (a new lookup, a click after the end).
    void Play(long long nNowMs);
    void Pause(long long nNowMs);
    void Resume(long long nNowMs);
    // Every stroke complete at once (the system's setting for animations
    // is off).
    void SkipToEnd();

    // The pace, as a share of the times above in percent: 200 is slow, 50
    // fast (10 to 1000). What shows at nNowMs stays as it was: the rest of
    // the animation goes on at the new pace.
    void SetPacePercent(int nPercent, long long nNowMs);
    int PacePercent() const { return m_nPacePercent; }

    // Stepping, which pauses: strokes 1 to nStrokes complete and the rest to
    // come (more than there are: all of them).
    void ShowStrokes(std::size_t nStrokes);
    // One stroke more than is complete at nNowMs (a stroke part drawn is
    // completed), or one less (a stroke part drawn is taken away).
    void StepForward(long long nNowMs);
    void StepBack(long long nNowMs);

    bool Paused() const { return m_bPaused; }
    bool Ended(long long nNowMs) const { return Elapsed(nNowMs) >= m_nTotalMs; }
    // Whether the pane needs a timer: playing and not yet at the end.
    bool Running(long long nNowMs) const { return !m_bPaused && !Ended(nNowMs); }

    StrokesShown ShownAt(long long nNowMs) const;
    // The clock's time of the next change of the picture after nNowMs: a
    // frame later while a stroke moves, the next stroke's start during a
    // pause; -1 when nothing changes any more (paused or ended).
    long long NextChangeMs(long long nNowMs) const;

private:
    long long Elapsed(long long nNowMs) const;

    // Each stroke's times at the pace, from its median's length.
    void Schedule();

    std::vector<double> m_medianLengths;
    int m_nPacePercent = 100;
    std::vector<long long> m_startsMs;     // of each stroke, from the beginning
    std::vector<long long> m_durationsMs;  // of each stroke
    long long m_nTotalMs = 0;
    // Playing: the elapsed time is nNowMs - m_nOriginMs; paused: it is
    // m_nElapsedMs.
    long long m_nOriginMs = 0;
    long long m_nElapsedMs = 0;
    bool m_bPaused = true;
};

}  // namespace pictures

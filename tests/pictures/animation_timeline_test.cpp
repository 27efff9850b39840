// Which frame shows and for how long: delays and loop counts as the major
// browsers play them, pausing, replaying and ending.

#include <gtest/gtest.h>

#include <vector>

#include "pictures/animation_timeline.h"

namespace {

using pictures::AnimationTimeline;

// Declared delays of 0 and 1 both play as 100 ms; from 2 on the result is ten times the declared
// value, so 2 plays as 20 ms, faster than 1. The last row is the largest 16-bit delay, whose
// milliseconds no longer fit in 16 bits.
TEST(AnimationTimeline, DelaysOfNoneOrOneHundredthPlayAsTen)
{
    // Columns: declared hundredths, played milliseconds.
    const std::pair<int, int> kDelays[] = {{0, 100}, {1, 100}, {2, 20}, {4, 40}, {10, 100}, {100, 1000},
                                           {65535, 655350}};
    for (const auto& [hundredths, ms] : kDelays)
        EXPECT_EQ(pictures::PlayedDelayMs(hundredths), ms) << hundredths;
}

// The frames shown, in order, from the start until the timeline ends.
std::vector<std::size_t> PlayedFrames(AnimationTimeline& timeline, std::size_t nLimit = 1000)
{
    // The starting frame is recorded before the first Advance(), so a timeline that never moves
    // still yields {0}.
    std::vector<std::size_t> frames{timeline.Frame()};
    // The limit stops a timeline that loops for ever. Advance() runs before the size check, so on
    // reaching the limit the timeline stands one step past the last recorded frame.
    while (timeline.Advance() && frames.size() < nLimit)
        frames.push_back(timeline.Frame());
    return frames;
}

// A count of n gives n + 1 plays: two frames with count 2 show six frames. Without a count the
// frames play once, and a single frame is not repeated even with count 1.
TEST(AnimationTimeline, TheLoopCountIsTheNumberOfRepetitionsAfterTheFirstPlay)
{
    // Columns: loop count, frames, the frames shown until the end.
    const struct {
        int nLoopCount;
        std::size_t nFrames;
        std::vector<std::size_t> shown;
    } kLoops[] = {
        {pictures::kNoLoopCount, 3, {0, 1, 2}},
        {1, 3, {0, 1, 2, 0, 1, 2}},
        {2, 2, {0, 1, 0, 1, 0, 1}},
        {1, 1, {0}},
        {pictures::kNoLoopCount, 1, {0}},
    };
    for (const auto& row : kLoops) {
        AnimationTimeline timeline(std::vector<int>(row.nFrames, 100), row.nLoopCount);
        EXPECT_EQ(PlayedFrames(timeline), row.shown) << "loop count " << row.nLoopCount;
        EXPECT_TRUE(timeline.Ended());
        EXPECT_FALSE(timeline.Running());
        EXPECT_EQ(timeline.Frame(), row.nFrames - 1) << "ends on the last frame";
    }
}

// With three frames, every third step wraps to frame 0, so 3000 steps give 1000 restarts and stop
// on frame 0, whose delay is 100 ms.
TEST(AnimationTimeline, ALoopCountOfZeroPlaysForEverAndSaysWhenItRestarts)
{
    AnimationTimeline timeline({100, 200, 300}, 0);
    int nRestarts = 0;
    for (int i = 0; i < 3000; ++i) {
        ASSERT_TRUE(timeline.Advance());
        nRestarts += timeline.Restarted() ? 1 : 0;
        EXPECT_EQ(timeline.Restarted(), timeline.Frame() == 0);
    }
    EXPECT_EQ(nRestarts, 1000);
    EXPECT_TRUE(timeline.Running());
    EXPECT_EQ(timeline.DelayMs(), 100);
}

// Count 65535 means 65536 plays of two frames, 131072 in all; nShown starts at 1 for the frame
// shown before any step.
TEST(AnimationTimeline, TheLargestLoopCountStillEnds)
{
    AnimationTimeline timeline({100, 100}, 65535);
    long long nShown = 1;
    while (timeline.Advance())
        ++nShown;
    EXPECT_EQ(nShown, 2LL * 65536);
    EXPECT_TRUE(timeline.Ended());
}

TEST(AnimationTimeline, APausedTimelineDoesNotMoveUntilResumed)
{
    AnimationTimeline timeline({100, 100, 100}, pictures::kNoLoopCount);
    ASSERT_TRUE(timeline.Advance());
    timeline.Pause();
    EXPECT_FALSE(timeline.Running());
    EXPECT_FALSE(timeline.Advance());
    EXPECT_EQ(timeline.Frame(), 1u);
    timeline.Resume();
    EXPECT_TRUE(timeline.Advance());
    EXPECT_EQ(timeline.Frame(), 2u);
    EXPECT_FALSE(timeline.Advance());
    timeline.Pause();  // an ended animation is not paused: a click replays it
    EXPECT_FALSE(timeline.Paused());
}

TEST(AnimationTimeline, AReplayStartsAgainWithEveryLoop)
{
    // The one repetition is used up by the first run, so the second run shows {0, 1, 0, 1} only if
    // Replay() restores it.
    AnimationTimeline timeline({100, 100}, 1);
    PlayedFrames(timeline);
    ASSERT_TRUE(timeline.Ended());
    timeline.Replay();
    EXPECT_TRUE(timeline.Running());
    EXPECT_EQ(PlayedFrames(timeline), (std::vector<std::size_t>{0, 1, 0, 1}));
}

TEST(AnimationTimeline, AFrameThatCannotShowEndsTheAnimationBeforeIt)
{
    AnimationTimeline timeline({100, 100, 100, 100}, 0);
    ASSERT_TRUE(timeline.Advance());
    ASSERT_TRUE(timeline.Advance());
    // Frame 2 is current here, so EndBefore(2) has to step back to frame 1. The cut outlasts
    // Replay(): two frames play once, although count 0 would loop for ever.
    timeline.EndBefore(2);
    EXPECT_TRUE(timeline.Ended());
    EXPECT_EQ(timeline.Frame(), 1u);
    timeline.Replay();
    EXPECT_EQ(PlayedFrames(timeline), (std::vector<std::size_t>{0, 1}));
}

TEST(AnimationTimeline, SkippingToTheEndShowsTheLastFrameAndRunsNothing)
{
    AnimationTimeline timeline({100, 100, 100}, 0);
    timeline.SkipToEnd();
    EXPECT_EQ(timeline.Frame(), 2u);
    EXPECT_FALSE(timeline.Running());
    EXPECT_FALSE(timeline.Advance());
}

TEST(AnimationTimeline, OneFrameOrNoneNeverRuns)
{
    // An empty delay list counts as one frame, which keeps Frame() == 0 below FrameCount().
    for (const std::vector<int>& delays : {std::vector<int>{}, std::vector<int>{100}}) {
        AnimationTimeline timeline(delays, 0);
        EXPECT_FALSE(timeline.Running());
        EXPECT_FALSE(timeline.Advance());
        EXPECT_EQ(timeline.Frame(), 0u);
        EXPECT_EQ(timeline.FrameCount(), 1u);
    }
}

}  // namespace

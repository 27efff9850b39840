// When each stroke is drawn: a time set by its median's length, a pause
// between strokes, pausing and resuming where it stood, replaying, and
// repainting only while a stroke moves.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "pictures/stroke_timeline.h"

namespace {

using pictures::StrokesShown;
using pictures::StrokeTimeline;

TEST(StrokeTimeline, AStrokesLengthSetsItsTimeWithinBounds)
{
    // Columns: median length in frame units, milliseconds.
    const struct {
        double fLength;
        long long nMs;
    } kStrokes[] = {
        {0, pictures::kShortestStrokeMs},
        {-5, pictures::kShortestStrokeMs},
        {std::numeric_limits<double>::quiet_NaN(), pictures::kShortestStrokeMs},
        {100, pictures::kShortestStrokeMs},
        {500, 500},
        {900.4, 900},
        {5000, pictures::kLongestStrokeMs},
        {std::numeric_limits<double>::infinity(), pictures::kShortestStrokeMs},
    };
    for (const auto& stroke : kStrokes)
        EXPECT_EQ(pictures::StrokeDurationMs(stroke.fLength), stroke.nMs) << stroke.fLength;
}

TEST(StrokeTimeline, StrokesFollowOneAnotherWithAPauseBetween)
{
    StrokeTimeline timeline({500, 300});
    EXPECT_EQ(timeline.TotalMs(), 500 + pictures::kStrokePauseMs + 300);
    timeline.Play(1000);
    // Columns: time of the clock, strokes done, the next stroke's share.
    const struct {
        long long nNowMs;
        std::size_t nDone;
        double fCurrent;
    } kTimes[] = {
        {900, 0, 0},  // a clock that went back shows the beginning
        {1000, 0, 0}, {1125, 0, 0.25}, {1499, 0, 499.0 / 500}, {1500, 1, 0}, {1600, 1, 0},  // the pause
        {1700, 1, 0}, {1775, 1, 0.25}, {2000, 2, 0},           {9000, 2, 0},
    };
    for (const auto& time : kTimes) {
        const StrokesShown shown = timeline.ShownAt(time.nNowMs);
        EXPECT_EQ(shown.nDone, time.nDone) << time.nNowMs;
        EXPECT_DOUBLE_EQ(shown.fCurrent, time.fCurrent) << time.nNowMs;
    }
    EXPECT_TRUE(timeline.Running(1999));
    EXPECT_TRUE(timeline.Ended(2000));
}

TEST(StrokeTimeline, RepaintsAFrameApartWhileAStrokeMovesAndNotWhileItStands)
{
    StrokeTimeline timeline({500, 300});
    EXPECT_EQ(timeline.NextChangeMs(0), -1) << "not yet playing";
    timeline.Play(0);
    EXPECT_EQ(timeline.NextChangeMs(0), pictures::kStrokeFrameMs);
    EXPECT_EQ(timeline.NextChangeMs(490), 500) << "the stroke's end, not past it";
    EXPECT_EQ(timeline.NextChangeMs(500), 500 + pictures::kStrokePauseMs) << "the pause: the next stroke's start";
    EXPECT_EQ(timeline.NextChangeMs(1000), -1) << "ended";
    timeline.Play(0);
    timeline.Pause(100);
    EXPECT_EQ(timeline.NextChangeMs(200), -1) << "paused";
}

TEST(StrokeTimeline, PauseHoldsTheStrokeWhereItStoodAndResumeGoesOnFromThere)
{
    StrokeTimeline timeline({500});
    timeline.Play(0);
    timeline.Pause(250);
    EXPECT_TRUE(timeline.Paused());
    EXPECT_FALSE(timeline.Running(5000));
    EXPECT_DOUBLE_EQ(timeline.ShownAt(5000).fCurrent, 0.5);
    timeline.Resume(5000);
    EXPECT_DOUBLE_EQ(timeline.ShownAt(5125).fCurrent, 0.75);
    EXPECT_EQ(timeline.ShownAt(5250).nDone, 1u);
}

TEST(StrokeTimeline, ReplayStartsAgainAndSkipToEndShowsEveryStroke)
{
    StrokeTimeline timeline({400, 400, 400});
    timeline.Play(0);
    ASSERT_TRUE(timeline.Ended(10000));
    timeline.Play(10000);
    EXPECT_EQ(timeline.ShownAt(10000), StrokesShown{});
    timeline.SkipToEnd();
    EXPECT_EQ(timeline.ShownAt(10001).nDone, 3u);
    EXPECT_TRUE(timeline.Ended(0));
    EXPECT_EQ(timeline.NextChangeMs(10001), -1);
}

TEST(StrokeTimeline, APaceStretchesOrShrinksEveryTimeAndKeepsWhereItStands)
{
    // Columns: pace in percent, the total, the first stroke's end.
    const struct {
        int nPercent;
        long long nTotalMs, nFirstEndMs;
    } kPaces[] = {
        {200, 2 * (500 + pictures::kStrokePauseMs + 300), 1000},
        {100, 500 + pictures::kStrokePauseMs + 300, 500},
        {50, (500 + pictures::kStrokePauseMs + 300) / 2, 250},
        {5, (500 + pictures::kStrokePauseMs + 300) / 10, 50},  // held at a tenth
    };
    for (const auto& pace : kPaces) {
        StrokeTimeline timeline({500, 300});
        timeline.SetPacePercent(pace.nPercent, 0);
        EXPECT_EQ(timeline.TotalMs(), pace.nTotalMs) << pace.nPercent;
        timeline.Play(0);
        EXPECT_EQ(timeline.ShownAt(pace.nFirstEndMs - 1).nDone, 0u) << pace.nPercent;
        EXPECT_EQ(timeline.ShownAt(pace.nFirstEndMs).nDone, 1u) << pace.nPercent;
        // Frames stay a display's frame apart whatever the pace.
        EXPECT_EQ(timeline.NextChangeMs(0), pictures::kStrokeFrameMs) << pace.nPercent;
    }
    // Changed while playing and while paused: the picture does not jump.
    StrokeTimeline timeline({500, 300});
    timeline.Play(1000);
    EXPECT_DOUBLE_EQ(timeline.ShownAt(1250).fCurrent, 0.5);
    timeline.SetPacePercent(200, 1250);
    EXPECT_DOUBLE_EQ(timeline.ShownAt(1250).fCurrent, 0.5);
    EXPECT_DOUBLE_EQ(timeline.ShownAt(1500).fCurrent, 0.75) << "the rest at half the speed";
    timeline.Pause(1550);
    timeline.SetPacePercent(50, 1600);
    EXPECT_DOUBLE_EQ(timeline.ShownAt(9000).fCurrent, 0.8);
    timeline.Resume(9000);
    EXPECT_DOUBLE_EQ(timeline.ShownAt(9000 + 25).fCurrent, 0.9) << "the rest at twice the speed";
}

TEST(StrokeTimeline, SteppingPausesAndShowsWholeStrokes)
{
    StrokeTimeline timeline({500, 300, 400});
    timeline.Play(0);
    // Mid second stroke (its start at 700): forward completes it, back
    // takes it away.
    timeline.StepForward(850);
    EXPECT_TRUE(timeline.Paused());
    EXPECT_EQ(timeline.ShownAt(99999), (StrokesShown{2, 0}));
    timeline.Play(0);
    timeline.StepBack(850);
    EXPECT_EQ(timeline.ShownAt(99999), (StrokesShown{1, 0}));
    // From there, one stroke at a time, and never past either end.
    // Columns: the step, strokes shown after it.
    const struct {
        bool bForward;
        std::size_t nDone;
    } kSteps[] = {{false, 0}, {false, 0}, {true, 1}, {true, 2}, {true, 3}, {true, 3}, {false, 2}};
    for (const auto& step : kSteps) {
        if (step.bForward)
            timeline.StepForward(123456);
        else
            timeline.StepBack(123456);
        EXPECT_EQ(timeline.ShownAt(123456), (StrokesShown{step.nDone, 0})) << step.bForward << " to " << step.nDone;
        EXPECT_EQ(timeline.NextChangeMs(123456), -1) << "stepping stands still";
    }
    // Resume from a step goes on from the strokes shown; replay from the first.
    timeline.Resume(0);
    EXPECT_EQ(timeline.ShownAt(0), (StrokesShown{2, 0}));
    EXPECT_TRUE(timeline.Running(1));
    timeline.Play(5);
    EXPECT_EQ(timeline.ShownAt(5), StrokesShown{});
    // Shown beyond the strokes there are: all of them.
    timeline.ShowStrokes(99);
    EXPECT_EQ(timeline.ShownAt(0).nDone, 3u);
}

TEST(StrokeTimeline, NoStrokesHaveEndedBeforeTheyStart)
{
    StrokeTimeline timeline({});
    timeline.Play(0);
    EXPECT_TRUE(timeline.Ended(0));
    EXPECT_EQ(timeline.ShownAt(0), StrokesShown{});
    EXPECT_EQ(timeline.NextChangeMs(0), -1);
}

}  // namespace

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
        {1000, 0, 0},
        {1125, 0, 0.25},
        {1499, 0, 499.0 / 500},
        {1500, 1, 0},
        {1600, 1, 0},  // the pause
        {1700, 1, 0},
        {1775, 1, 0.25},
        {2000, 2, 0},
        {9000, 2, 0},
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

TEST(StrokeTimeline, NoStrokesHaveEndedBeforeTheyStart)
{
    StrokeTimeline timeline({});
    timeline.Play(0);
    EXPECT_TRUE(timeline.Ended(0));
    EXPECT_EQ(timeline.ShownAt(0), StrokesShown{});
    EXPECT_EQ(timeline.NextChangeMs(0), -1);
}

}  // namespace

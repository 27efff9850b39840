// The painter's progress from the stroke timeline: the stroke being drawn
// is as far along its median as its share of its time.

#include <gtest/gtest.h>

#include "pictures/stroke_animation.h"

namespace {

using pictures::CharStrokes;
using pictures::OutlineCommand;
using pictures::Stroke;
using pictures::StrokeAnimation;

// A stroke whose median runs along the points given; its outline a square
// around the first point (the timeline reads only the median).
Stroke StrokeAlong(std::initializer_list<pictures::StrokePoint> median)
{
    Stroke stroke;
    const pictures::StrokePoint p = *median.begin();
    stroke.outline = {{OutlineCommand::Move, {{p.x - 10, p.y - 10}}},
                      {OutlineCommand::Line, {{p.x + 10, p.y - 10}}},
                      {OutlineCommand::Line, {{p.x + 10, p.y + 10}}},
                      {OutlineCommand::Close, {}}};
    stroke.median = median;
    return stroke;
}

TEST(StrokeAnimation, TheStrokeBeingDrawnIsAsFarAlongItsMedianAsItsShareOfItsTime)
{
    CharStrokes strokes;
    // 300 + 400 units along a bend, then 400 straight down: 700 ms and 400 ms.
    strokes.strokes = {StrokeAlong({{100, 800}, {400, 800}, {400, 400}}), StrokeAlong({{600, 800}, {600, 400}})};
    StrokeAnimation animation(strokes);
    ASSERT_EQ(animation.Timeline().TotalMs(), 700 + pictures::kStrokePauseMs + 400);
    animation.Timeline().Play(0);
    // Columns: time, strokes done, length drawn of the next.
    const struct {
        long long nNowMs;
        size_t nDone;
        float nDrawnLength;
    } kTimes[] = {
        {0, 0, 0},
        {350, 0, 350},
        {700, 1, 0},
        {700 + pictures::kStrokePauseMs + 100, 1, 100},
        {5000, 2, 0},
    };
    for (const auto& time : kTimes) {
        const pictures::StrokeProgress progress = animation.ProgressAt(time.nNowMs);
        EXPECT_EQ(progress.nDone, time.nDone) << time.nNowMs;
        EXPECT_FLOAT_EQ(progress.nDrawnLength, time.nDrawnLength) << time.nNowMs;
    }
    EXPECT_EQ(animation.Whole().nDone, 2u);
}

}  // namespace

#pragma once
// A character's strokes as the pane plays them: the strokes, and the
// timeline that their medians' lengths pace, turned into how far the
// painter has come at a time of the pane's clock.

#include "pictures/stroke_data.h"
#include "pictures/stroke_painter.h"
#include "pictures/stroke_timeline.h"

namespace pictures {

class StrokeAnimation {
public:
    explicit StrokeAnimation(CharStrokes strokes);

    const CharStrokes& Strokes() const { return m_strokes; }
    StrokeTimeline& Timeline() { return m_timeline; }
    const StrokeTimeline& Timeline() const { return m_timeline; }

    // What the painter draws at nNowMs: the strokes done, and how far along
    // its median the next one is.
    StrokeProgress ProgressAt(long long nNowMs) const;
    // Every stroke done: the whole character.
    StrokeProgress Whole() const { return {m_strokes.strokes.size(), 0}; }

private:
    static StrokeTimeline TimelineOf(const CharStrokes& strokes);

    CharStrokes m_strokes;
    StrokeTimeline m_timeline;
};

}  // namespace pictures

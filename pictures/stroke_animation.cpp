#include "pictures/stroke_animation.h"

#include <utility>
#include <vector>

#include "pictures/stroke_raster.h"

namespace pictures {

StrokeTimeline StrokeAnimation::TimelineOf(const CharStrokes& strokes)
{
    std::vector<double> lengths;
    lengths.reserve(strokes.strokes.size());
    for (const Stroke& stroke : strokes.strokes)
        lengths.push_back(MedianLength(stroke));
    return StrokeTimeline(lengths);
}

StrokeAnimation::StrokeAnimation(CharStrokes strokes) : m_strokes(std::move(strokes)), m_timeline(TimelineOf(m_strokes))
{
}

StrokeProgress StrokeAnimation::ProgressAt(long long nNowMs) const
{
    const StrokesShown shown = m_timeline.ShownAt(nNowMs);
    StrokeProgress progress;
    progress.nDone = shown.nDone;
    if (shown.nDone < m_strokes.strokes.size())
        progress.nDrawnLength = static_cast<float>(shown.fCurrent * MedianLength(m_strokes.strokes[shown.nDone]));
    return progress;
}

}  // namespace pictures

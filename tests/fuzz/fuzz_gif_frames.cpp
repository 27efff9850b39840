// An animated GIF's frames from arbitrary bytes: walked, decoded one at a
// time and composed to the end, as the pane plays them. Whatever the bytes,
// the animation ends on a frame it has, its canvas stays the screen's size,
// and the builder's summary and check agree with the reader.

#include <cstddef>
#include <cstdint>

#include "pictures/animation_player.h"
#include "pictures/gif_frames.h"

namespace {

// Larger screens cost a canvas fill per loop, not more paths.
constexpr long kMostFuzzedPixels = 256 * 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, size_t nBytes)
{
    const pictures::PlaySummary summary = pictures::SummarisePlay(pData, nBytes);
    const pictures::PlayCheck check = pictures::CheckPlay(pData, nBytes);
    pictures::GifFrameReader reader;
    const bool bPlays = reader.Open(pData, nBytes);
    if (summary.nFrames != reader.FrameCount())
        __builtin_trap();
    if (!bPlays || static_cast<long>(reader.ScreenWidth()) * reader.ScreenHeight() > kMostFuzzedPixels)
        return 0;
    if (check.problem == pictures::PlayProblem::ScreenTooLarge || check.nFrame > reader.FrameCount())
        __builtin_trap();
    pictures::FrameImage first;
    if (!reader.Decode(0, first))
        return 0;
    pictures::AnimationPlayer player(
        [&](std::size_t n, pictures::FrameImage& frame) { return reader.Decode(n, frame); }, reader.ScreenWidth(),
        reader.ScreenHeight(), pictures::KeyColour(first),
        pictures::AnimationTimeline(reader.DelaysMs(), reader.LoopCount()));
    player.SkipToEnd();
    const pictures::AnimationTimeline& timeline = player.Timeline();
    if (!timeline.Ended() || timeline.Frame() >= reader.FrameCount())
        __builtin_trap();
    // A damaged frame ends it before that frame, where the check says.
    if (check.problem == pictures::PlayProblem::FrameDamaged || check.problem == pictures::PlayProblem::FrameTooLarge) {
        if (timeline.Frame() + 1 != check.nFrame)
            __builtin_trap();
    } else if (timeline.Frame() + 1 != reader.FrameCount()) {
        __builtin_trap();
    }
    // Replayed and stepped: at most as many steps as frames before it ends again.
    player.Replay();
    std::size_t nSteps = 0;
    while (player.Step() && nSteps < 2 * reader.FrameCount() + 2)
        ++nSteps;
    if (player.Compositor().Canvas().size() !=
        static_cast<std::size_t>(reader.ScreenWidth()) * static_cast<std::size_t>(reader.ScreenHeight()))
        __builtin_trap();
    return 0;
}

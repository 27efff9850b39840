#pragma once
// One animation as the pane plays it: the timeline says which frame is
// due, the decoder gives it, the compositor lays it on the canvas. The
// dialog only calls Step when the frame's delay is over, and paints the
// canvas.

#include <cstddef>
#include <functional>

#include "pictures/animation_timeline.h"
#include "pictures/frame_compositor.h"

namespace pictures {

// Decodes frame nFrame into frame; the indices and colours it points to stay
// valid until the next call. False when the frame cannot be decoded.
using FrameDecoder = std::function<bool(std::size_t nFrame, FrameImage& frame)>;

class AnimationPlayer {
public:
    // pCanvas: as for FrameCompositor.
    AnimationPlayer(FrameDecoder decode, int width, int height, std::uint32_t key, AnimationTimeline timeline,
                    std::uint32_t* pCanvas = nullptr);

    // Composes frame 0; false when even that cannot be decoded.
    bool Start();
    // The next frame, after the current one's delay: true when the canvas
    // changed. A frame that cannot be decoded ends the animation on the
    // frame before it, which the canvas still shows.
    bool Step();
    // The frame the animation ends on, composed at once.
    void SkipToEnd();
    // Frame 0 again, with every loop.
    bool Replay();

    const AnimationTimeline& Timeline() const { return m_timeline; }
    AnimationTimeline& Timeline() { return m_timeline; }
    const FrameCompositor& Compositor() const { return m_compositor; }

private:
    bool ComposeCurrent();

    FrameDecoder m_decode;
    FrameCompositor m_compositor;
    AnimationTimeline m_timeline;
};

}  // namespace pictures

#pragma once
// Composes the frames of an animated GIF on its logical screen, as the
// format defines: each frame's rectangle, colour table and transparent
// index, and the disposal of the frame before it. Platform-free: the dialog
// decodes a frame, hands it here, and paints the canvas.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pictures {

// What a frame's graphic control extension asks for the frame's rectangle
// once the frame has been shown. The format reserves 4 to 7; they, like 0,
// leave the frame where it is.
enum class Disposal : std::uint8_t { None = 0, Keep = 1, Background = 2, Previous = 3 };

// The disposal of a graphic control extension's method (GifFrame::disposal).
Disposal DisposalFromMethod(unsigned method);

// No transparent index.
constexpr int kNoTransparency = -1;

// One decoded frame: its rectangle on the logical screen (which may reach
// past the screen's edge), its colour indices in the stream's row order,
// and the colour table that applies to it, as 0x00RRGGBB.
struct FrameImage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    const std::uint8_t* indices = nullptr;  // width * height
    const std::uint32_t* colours = nullptr;
    std::size_t nColours = 0;
    int transparentIndex = kNoTransparency;
    Disposal disposal = Disposal::None;
};

// The row of the image that the n-th row of an interlaced frame's data
// fills: rows 0, 8, 16, ... first, then 4, 12, ..., then 2, 6, ..., then
// the odd rows.
int InterlacedRow(int nDataRow, int height);

// The colour that shows the pane's background for the whole animation: the
// first frame's top-left pixel; black where that pixel is transparent or
// past the colour table, as the platform's decoder shows such a pixel.
std::uint32_t KeyColour(const FrameImage& first);

class FrameCompositor {
public:
    // A canvas of the logical screen, filled with the key colour: the
    // colour that shows the pane's background (the first frame's top-left
    // pixel), which is also what a frame disposed to the background leaves.
    // With pCanvas (width * height pixels, row after row from the top, which
    // outlive the compositor), the frames are composed there, in the bitmap
    // that is painted, so that no second copy is held; else in its own.
    FrameCompositor(int width, int height, std::uint32_t key, std::uint32_t* pCanvas = nullptr);
    FrameCompositor(const FrameCompositor&) = delete;
    FrameCompositor& operator=(const FrameCompositor&) = delete;
    FrameCompositor(FrameCompositor&&) = default;  // a vector's move keeps its pixels where they are
    FrameCompositor& operator=(FrameCompositor&&) = default;

    // Back to the empty canvas, for the first frame of a new loop.
    void Restart();

    // Disposes of the frame composed before, as it asked, then draws this
    // one over the canvas: its transparent pixels, and indices past its
    // colour table, leave the canvas as it was; what lies outside the
    // screen is cut off.
    void Compose(const FrameImage& frame);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::uint32_t Key() const { return m_key; }
    // Row after row from the top, 0x00RRGGBB.
    const std::uint32_t* Pixels() const { return m_pCanvas; }
    std::vector<std::uint32_t> Canvas() const { return {m_pCanvas, m_pCanvas + PixelCount()}; }

private:
    struct Area {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        bool Empty() const { return left >= right || top >= bottom; }
    };
    std::size_t PixelCount() const { return static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height); }
    Area OnScreen(const FrameImage& frame) const;
    void DisposePending();

    int m_width;
    int m_height;
    std::uint32_t m_key;
    std::vector<std::uint32_t> m_ownCanvas;  // empty when the caller gave one
    std::uint32_t* m_pCanvas;
    // What the last frame composed covers, and how it goes.
    Area m_pendingArea;
    Disposal m_pendingDisposal = Disposal::None;
    // The pixels under that frame when it asked to be restored to them;
    // only its area is kept.
    std::vector<std::uint32_t> m_saved;
};

}  // namespace pictures

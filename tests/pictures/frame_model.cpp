#include "tests/pictures/frame_model.h"

#include <utility>

namespace frame_model {

pictures::FrameImage TestFrame::Image() const
{
    // The image borrows its pointers from this frame and the shared tables, so the TestFrame must
    // outlive it and keep its indices unchanged in size.
    pictures::FrameImage image;
    image.left = left;
    image.top = top;
    image.width = width;
    image.height = height;
    image.interlaced = interlaced;
    image.indices = indices.data();
    image.colours = Table().data();
    image.nColours = Table().size();
    image.transparentIndex = transparent;
    image.disposal = disposal;
    return image;
}

TestFrame F(int x, int y, int w, int h, Disposal disposal, int transparent, bool interlaced, bool local, int seed)
{
    TestFrame frame{x, y, w, h, disposal, transparent, interlaced, local, {}};
    // This gives indices 0 to 4 with the global table and 0 to 8 with the local one; the last
    // value names no colour and must draw nothing.
    const auto nValues = static_cast<std::uint32_t>(frame.Table().size() + 1);
    // A xorshift generator, so equal seeds repeat the same indices. A seed of 0 would hold the
    // state at 0 and make every index 0.
    std::uint32_t state = 2463534242u * static_cast<std::uint32_t>(seed);
    for (int i = 0; i < w * h; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        frame.indices.push_back(static_cast<std::uint8_t>(state % nValues));
    }
    return frame;
}

// Returns the canvas with frame `last` drawn but not yet disposed of. `last` counts from zero and
// must be below frames.size().
std::vector<std::uint32_t> ModelAfter(int w, int h, const std::vector<TestFrame>& frames, std::size_t last)
{
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(w * h), kKey);
    std::vector<std::uint32_t> beforeLast = canvas;
    const auto onScreen = [&](long x, long y) { return x >= 0 && y >= 0 && x < w && y < h; };
    for (std::size_t i = 0; i <= last; ++i) {
        // A frame's disposal happens just before its successor is drawn, and beforeLast still
        // holds the canvas from before frame i - 1. Keep, None and reserved values match neither
        // test below, so they leave the pixels alone.
        if (i > 0) {
            const TestFrame& previous = frames[i - 1];
            for (long y = previous.top; y < previous.top + previous.height; ++y) {
                for (long x = previous.left; x < previous.left + previous.width; ++x) {
                    if (!onScreen(x, y))
                        continue;
                    const auto at = static_cast<std::size_t>(y * w + x);
                    if (previous.disposal == Disposal::Background)
                        canvas[at] = kKey;
                    if (previous.disposal == Disposal::Previous)
                        canvas[at] = beforeLast[at];
                }
            }
        }
        // Taken after the disposal and before drawing, so that the next round can undo this frame
        // alone.
        beforeLast = canvas;
        const TestFrame& frame = frames[i];
        std::vector<int> rows;
        // Maps data rows to frame rows. For height 5 the passes give 0, 4, 2, 1, 3, so the second
        // data row lands on row 4. The passes meet each row once, which keeps rows exactly as long
        // as the height.
        if (frame.interlaced) {
            for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
                for (int row = start; row < frame.height; row += step)
                    rows.push_back(row);
        } else {
            for (int row = 0; row < frame.height; ++row)
                rows.push_back(row);
        }
        for (int dataRow = 0; dataRow < frame.height; ++dataRow) {
            for (int column = 0; column < frame.width; ++column) {
                const long x = frame.left + column;
                const long y = frame.top + rows[static_cast<std::size_t>(dataRow)];
                const int index = frame.indices[static_cast<std::size_t>(dataRow * frame.width + column)];
                if (onScreen(x, y) && index != frame.transparent && index < static_cast<int>(frame.Table().size()))
                    canvas[static_cast<std::size_t>(y * w + x)] = frame.Table()[static_cast<std::size_t>(index)];
            }
        }
    }
    return canvas;
}

// Built on the first call and shared afterwards. Tests pick entries 0 and 5 by position, so
// reordering the list changes what they check.
const std::vector<CompositionCase>& CompositionCases()
{
    constexpr auto kNone = Disposal::None;
    constexpr auto kKeep = Disposal::Keep;
    constexpr auto kBack = Disposal::Background;
    constexpr auto kPrev = Disposal::Previous;
    // Columns of F: left, top, width, height, disposal, transparent index,
    // interlaced, local table, seed.
    static const std::vector<CompositionCase> kCases = {
        {"keep and none leave each frame", 6, 5, {F(0, 0, 6, 5, kNone), F(1, 1, 3, 2, kKeep, -1, false, false, 2), F(2, 0, 2, 5, kNone, -1, false, false, 3), F(0, 3, 6, 2, kKeep, -1, false, false, 4)}},
        {"background clears the rectangle to the key", 6, 5, {F(0, 0, 6, 5, kBack), F(1, 1, 3, 2, kBack, -1, false, false, 2), F(2, 2, 4, 3, kKeep, -1, false, false, 3), F(0, 0, 2, 2, kBack, -1, false, false, 4)}},
        {"previous puts back what was under the frame", 6, 5, {F(0, 0, 6, 5, kKeep), F(1, 1, 3, 3, kPrev, -1, false, false, 2), F(2, 2, 3, 2, kPrev, -1, false, false, 3), F(0, 0, 1, 1, kKeep, -1, false, false, 4)}},
        {"previous on the first frame restores the empty screen", 5, 4, {F(1, 1, 3, 2, kPrev), F(0, 0, 2, 2, kKeep, -1, false, false, 2), F(3, 2, 2, 2, kKeep, -1, false, false, 3)}},
        {"previous after previous", 5, 5, {F(0, 0, 5, 5, kNone), F(0, 0, 3, 3, kPrev, -1, false, false, 2), F(2, 2, 3, 3, kPrev, -1, false, false, 3), F(1, 1, 3, 3, kBack, -1, false, false, 4), F(0, 0, 5, 5, kKeep, 2, false, false, 5)}},
        {"offsets and a local table", 7, 6, {F(2, 1, 3, 3, kKeep, -1, false, true), F(4, 3, 3, 3, kKeep, -1, false, true, 2), F(0, 4, 2, 2, kBack, -1, false, false, 3), F(5, 0, 2, 6, kKeep, -1, false, true, 4)}},
        {"a transparent index leaves the canvas", 6, 4, {F(0, 0, 6, 4, kKeep, 1), F(0, 0, 6, 4, kKeep, 0, false, false, 2), F(1, 1, 4, 2, kBack, 3, false, true, 3), F(0, 0, 6, 4, kKeep, 2, false, true, 4)}},
        {"interlaced rows", 4, 11, {F(0, 0, 4, 11, kKeep, -1, true), F(1, 2, 2, 9, kPrev, -1, true, true, 2), F(0, 0, 3, 5, kKeep, 1, true, false, 3), F(0, 3, 4, 1, kKeep, -1, true, false, 4)}},
        {"frames reaching past the screen are cut off", 5, 4, {F(3, 2, 4, 4, kBack), F(0, 0, 9, 1, kKeep, -1, false, false, 2), F(4, 3, 1, 1, kPrev, -1, false, false, 3), F(2, 0, 5, 3, kKeep, -1, true, false, 4), F(1, 0, 2, 6, kKeep, -1, true, false, 5)}},
        {"a frame wholly outside the screen draws nothing", 4, 4, {F(0, 0, 4, 4, kKeep), F(4, 0, 3, 3, kBack, -1, false, false, 2), F(0, 9, 2, 2, kPrev, -1, false, false, 3), F(1, 1, 2, 2, kKeep, -1, false, false, 4)}},
        {"reserved disposals act as none", 4, 3, {F(0, 0, 4, 3, static_cast<Disposal>(5)), F(1, 0, 2, 3, static_cast<Disposal>(7), -1, false, false, 2), F(0, 1, 4, 1, kKeep, -1, false, false, 3)}},
    };
    return kCases;
}

}  // namespace frame_model

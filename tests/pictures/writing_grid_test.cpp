// The writing grid beneath a character: its lines where the frame's square,
// centre lines and diagonals are, as wide as the DPI makes them, dashed
// inside, and nothing drawn outside the square.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pictures/writing_grid.h"

namespace {

using pictures::BgraBuffer;
using pictures::FrameToPixels;
using pictures::GridLines;

constexpr std::uint32_t kWhite = 0xFFFFFF;
// Unlike in each channel, so that channels swapped show.
constexpr std::uint32_t kLine = 0x204060;

struct Buffer {
    Buffer(int w, int h) : nWidth(w), nHeight(h), bytes(static_cast<size_t>(w) * h * 4, 0xFF) {}
    BgraBuffer View() { return {bytes.data(), nWidth, nHeight, static_cast<size_t>(nWidth) * 4}; }
    std::uint32_t At(int x, int y) const
    {
        const std::uint8_t* p = &bytes[(static_cast<size_t>(y) * nWidth + x) * 4];
        return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    int nWidth;
    int nHeight;
    std::vector<std::uint8_t> bytes;
};

struct Pane {
    int nDpi, nWidth, nHeight;
};
constexpr Pane kPanes[] = {{96, 313, 91}, {144, 470, 137}, {192, 626, 182}};

TEST(WritingGrid, NoneDrawsNothing)
{
    Buffer buffer(313, 91);
    const std::vector<std::uint8_t> before = buffer.bytes;
    EXPECT_FALSE(
        pictures::PaintWritingGrid(GridLines::None, pictures::PaneTransform(313, 91, 96), kLine, buffer.View()));
    EXPECT_EQ(before, buffer.bytes);
    EXPECT_FALSE(
        pictures::PaintWritingGrid(GridLines::Tian, pictures::PaneTransform(313, 91, 96), kLine, BgraBuffer{}));
}

TEST(WritingGrid, TheSquareIsOneLineWideAt96AndScalesWithTheDpi)
{
    for (const Pane& pane : kPanes) {
        SCOPED_TRACE(pane.nDpi);
        Buffer buffer(pane.nWidth, pane.nHeight);
        const FrameToPixels t = pictures::PaneTransform(pane.nWidth, pane.nHeight, pane.nDpi);
        ASSERT_TRUE(pictures::PaintWritingGrid(GridLines::Tian, t, kLine, buffer.View()));
        const int left = static_cast<int>(t.left);
        const int top = static_cast<int>(t.top);
        const int side = static_cast<int>(t.scale * pictures::kStrokeFrameUnits);
        // Whole pixels of line across each side: 1 at 96, 2 at 192; at 144
        // one whole and one half covered.
        const int whole = pane.nDpi / 96;
        for (int i = 0; i < whole; ++i) {
            // left side, top side, right side, bottom side, at a third of each
            EXPECT_EQ(kLine, buffer.At(left + i, top + side / 3)) << i;
            EXPECT_EQ(kLine, buffer.At(left + side / 3, top + i)) << i;
            EXPECT_EQ(kLine, buffer.At(left + side - 1 - i, top + side / 3)) << i;
            EXPECT_EQ(kLine, buffer.At(left + side / 3, top + side - 1 - i)) << i;
            // the corners filled
            EXPECT_EQ(kLine, buffer.At(left + i, top + i)) << i;
            EXPECT_EQ(kLine, buffer.At(left + side - 1 - i, top + side - 1 - i)) << i;
        }
        const std::uint32_t inside = buffer.At(left + whole, top + side / 3);
        if (pane.nDpi == 144) {
            EXPECT_TRUE(inside != kWhite && inside != kLine) << std::hex << inside;
        } else {
            EXPECT_EQ(kWhite, inside) << std::hex << inside;
        }
        // Outside the square nothing changed.
        for (int y = 0; y < pane.nHeight; ++y) {
            for (int x = 0; x < pane.nWidth; ++x) {
                if (x < left || x >= left + side || y < top || y >= top + side) {
                    ASSERT_EQ(kWhite, buffer.At(x, y)) << x << ", " << y;
                }
            }
        }
    }
}

// How many of a line's pixels, sampled along it, are drawn (the pixels
// that the sample points fall in).
int DrawnAlong(const Buffer& buffer, const FrameToPixels& t, float x0, float y0, float x1, float y1, int samples)
{
    int drawn = 0;
    for (int i = 0; i < samples; ++i) {
        const float f = (i + 0.5f) / samples;
        const int x = static_cast<int>(t.left + (x0 + (x1 - x0) * f) * t.scale);
        const int y = static_cast<int>(t.top + (900 - (y0 + (y1 - y0) * f)) * t.scale);
        // Drawn: at least halfway from white to the line's colour.
        drawn += ((buffer.At(x, y) >> 8) & 0xFF) < (0xFF + ((kLine >> 8) & 0xFF)) / 2;
    }
    return drawn;
}

TEST(WritingGrid, InnerLinesAreDashedAndTheDiagonalsOnlyInMi)
{
    for (const Pane& pane : kPanes) {
        SCOPED_TRACE(pane.nDpi);
        const FrameToPixels t = pictures::PaneTransform(pane.nWidth, pane.nHeight, pane.nDpi);
        Buffer tian(pane.nWidth, pane.nHeight);
        Buffer mi(pane.nWidth, pane.nHeight);
        ASSERT_TRUE(pictures::PaintWritingGrid(GridLines::Tian, t, kLine, tian.View()));
        ASSERT_TRUE(pictures::PaintWritingGrid(GridLines::Mi, t, kLine, mi.View()));
        const int samples = 200;
        // The centre lines (frame x 512; y 388, the square's middle): drawn
        // in dashes, about 4 parts in 7, in both.
        for (const Buffer* p : {&tian, &mi}) {
            const int vertical = DrawnAlong(*p, t, 512, 880, 512, -104, samples);
            const int level = DrawnAlong(*p, t, 20, 388, 1004, 388, samples);
            EXPECT_GT(vertical, samples * 45 / 100);
            EXPECT_LT(vertical, samples * 70 / 100);
            EXPECT_GT(level, samples * 45 / 100);
            EXPECT_LT(level, samples * 70 / 100);
        }
        // At 96 and 192 DPI the vertical centre line covers whole pixel
        // columns (1 and 2), not two or three half covered ones.
        if (pane.nDpi != 144) {
            const int y = static_cast<int>(t.top + (900 - 860) * t.scale);  // in the first dash
            int full = 0, partial = 0;
            const int border = pane.nDpi / 96;  // the square's sides, left out
            for (int x = static_cast<int>(t.left) + border; x + border < static_cast<int>(t.left + 1024 * t.scale);
                 ++x) {
                const std::uint32_t c = tian.At(x, y);
                full += c == kLine;
                partial += c != kLine && c != kWhite;
            }
            EXPECT_EQ(pane.nDpi / 96, full);
            EXPECT_EQ(0, partial);
        }
        // The diagonals: none in 田, dashed in 米. Sampled off the centre
        // lines, where they cross.
        EXPECT_EQ(0, DrawnAlong(tian, t, 40, 860, 460, 440, samples));
        EXPECT_EQ(0, DrawnAlong(tian, t, 984, 860, 564, 440, samples));
        EXPECT_GT(DrawnAlong(mi, t, 40, 860, 460, 440, samples), samples * 40 / 100);
        EXPECT_GT(DrawnAlong(mi, t, 984, 860, 564, 440, samples), samples * 40 / 100);
        // Where the two lines cross, the pixel is the line's colour, never
        // a mix beyond it.
        for (int y = 0; y < pane.nHeight; ++y) {
            for (int x = 0; x < pane.nWidth; ++x) {
                const std::uint32_t c = mi.At(x, y);
                for (int shift = 0; shift < 24; shift += 8) {
                    const unsigned v = (c >> shift) & 0xFF;
                    ASSERT_GE(v, (kLine >> shift) & 0xFF) << x << ", " << y;
                }
            }
        }
    }
}

}  // namespace

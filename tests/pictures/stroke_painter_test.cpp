// The pane's strokes: the frame's size and place at 96, 144 and 192 DPI,
// anti-aliased edges, the same shape at every DPI, the colours of strokes
// done, being drawn and to come, and a stroke revealed along its median.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "pictures/stroke_json.h"
#include "pictures/stroke_painter.h"
#include "pictures/stroke_raster.h"
#include "pictures/stroke_transform.h"

namespace {

using pictures::BgraBuffer;
using pictures::CharStrokes;
using pictures::FrameToPixels;
using pictures::StrokeColours;
using pictures::StrokePoint;
using pictures::StrokeProgress;

// Three strokes, none like another: a bar left to right, a post top to
// bottom crossing it, a curved dot low on the right.
CharStrokes Fixture()
{
    const std::string text =
        "{\"strokes\": [\"M 100 600 L 900 600 L 900 500 L 100 500 Z\", \"M 450 850 L 550 850 L 550 -100 L 450 -100 "
        "Z\", "
        "\"M 700 300 Q 800 250 780 150 Q 700 180 650 250 Z\"], \"medians\": [[[150, 550], [850, 550]], [[500, 800], "
        "[500, -50]], [[690, 270], [740, 210], [770, 170]]]}";
    CharStrokes strokes;
    EXPECT_EQ(pictures::StrokeRefusal::None, pictures::ReadStrokeJson(text.data(), text.size(), &strokes));
    return strokes;
}

class Pixels {
public:
    Pixels(int nWidth, int nHeight, std::uint32_t background = 0xFFFFFF)
        : m_nWidth(nWidth), m_nHeight(nHeight), m_bytes(static_cast<size_t>(nWidth) * nHeight * 4)
    {
        for (int y = 0; y < nHeight; ++y) {
            for (int x = 0; x < nWidth; ++x)
                Set(x, y, background, 0x5A);
        }
    }
    BgraBuffer Buffer() { return {m_bytes.data(), m_nWidth, m_nHeight, static_cast<size_t>(m_nWidth) * 4}; }
    void Set(int x, int y, std::uint32_t colour, std::uint8_t fourth)
    {
        std::uint8_t* p = &m_bytes[(static_cast<size_t>(y) * m_nWidth + x) * 4];
        p[0] = colour & 0xFF;
        p[1] = (colour >> 8) & 0xFF;
        p[2] = (colour >> 16) & 0xFF;
        p[3] = fourth;
    }
    std::uint32_t At(int x, int y) const
    {
        const std::uint8_t* p = &m_bytes[(static_cast<size_t>(y) * m_nWidth + x) * 4];
        return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    std::uint8_t Fourth(int x, int y) const { return m_bytes[(static_cast<size_t>(y) * m_nWidth + x) * 4 + 3]; }
    // The pixel where a frame point lands.
    std::uint32_t AtFrame(const FrameToPixels& transform, StrokePoint point) const
    {
        const auto p = transform(point);
        return At(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

private:
    int m_nWidth;
    int m_nHeight;
    std::vector<std::uint8_t> m_bytes;
};

// The pane's picture area at a DPI, as the dialog's template scales it.
struct Pane {
    int nDpi;
    int nWidth;
    int nHeight;
};
constexpr Pane kPanes[] = {{96, 313, 91}, {144, 470, 137}, {192, 626, 182}};

TEST(StrokePainter, PlacesTheFrameAtItsDpiSizeCentred)
{
    // the DPI, the pane, the frame's side and top left corner
    struct Case {
        Pane pane;
        float side, left, top;
    };
    const Case cases[] = {
        {{96, 313, 91}, 80, 117, 6},     {{144, 470, 137}, 120, 175, 9},
        {{192, 626, 182}, 160, 233, 11}, {{96, 200, 50}, 42, 79, 4},  // a low pane: its margins kept
        {{192, 300, 100}, 84, 108, 8},                                // the same at 192 DPI
        {{96, 4, 4}, 0, 2, 2},                                        // no room at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pane.nDpi << " DPI, " << c.pane.nWidth << " x " << c.pane.nHeight);
        const FrameToPixels transform = pictures::PaneTransform(c.pane.nWidth, c.pane.nHeight, c.pane.nDpi);
        EXPECT_EQ(c.side, transform.scale * pictures::kStrokeFrameUnits);
        EXPECT_EQ(c.left, transform.left);
        EXPECT_EQ(c.top, transform.top);
    }
    EXPECT_EQ(80, pictures::kStrokeFramePixelsAt96);
}

TEST(StrokePainter, DrawsTheGlyphAtItsSizeAndPlace)
{
    const CharStrokes strokes = Fixture();
    for (const Pane& pane : kPanes) {
        SCOPED_TRACE(pane.nDpi);
        Pixels pixels(pane.nWidth, pane.nHeight);
        const FrameToPixels transform = pictures::PaneTransform(pane.nWidth, pane.nHeight, pane.nDpi);
        ASSERT_TRUE(pictures::PaintStrokes(strokes, transform, {3, 0}, StrokeColours(), pixels.Buffer()));
        int nLeft = pane.nWidth, nRight = -1, nTop = pane.nHeight, nBottom = -1;
        for (int y = 0; y < pane.nHeight; ++y) {
            for (int x = 0; x < pane.nWidth; ++x) {
                if (pixels.At(x, y) != 0xFFFFFF) {
                    nLeft = std::min(nLeft, x);
                    nRight = std::max(nRight, x);
                    nTop = std::min(nTop, y);
                    nBottom = std::max(nBottom, y);
                }
            }
        }
        // The glyph spans x 100 to 900 and y 850 to -100 of the frame.
        const auto topLeft = transform(StrokePoint{100, 850});
        const auto bottomRight = transform(StrokePoint{900, -100});
        EXPECT_EQ(static_cast<int>(std::floor(topLeft.x)), nLeft);
        EXPECT_EQ(static_cast<int>(std::ceil(bottomRight.x)) - 1, nRight);
        EXPECT_EQ(static_cast<int>(std::floor(topLeft.y)), nTop);
        EXPECT_EQ(static_cast<int>(std::ceil(bottomRight.y)) - 1, nBottom);
        // 80 px at 96 DPI, scaled with the DPI: 950 of the 1024 units high.
        // (the edge pixels partly covered, up to two more)
        EXPECT_NEAR(950.0 / 1024 * 80 * pane.nDpi / 96 + 1, nBottom + 1 - nTop, 1.0);
    }
}

TEST(StrokePainter, SmoothsTheOutlineWithManyLevels)
{
    const CharStrokes strokes = Fixture();
    for (const Pane& pane : kPanes) {
        SCOPED_TRACE(pane.nDpi);
        Pixels pixels(pane.nWidth, pane.nHeight);
        const FrameToPixels transform = pictures::PaneTransform(pane.nWidth, pane.nHeight, pane.nDpi);
        ASSERT_TRUE(pictures::PaintStrokes(strokes, transform, {3, 0}, StrokeColours(), pixels.Buffer()));
        // The curved dot's edge passes through many shares of pixels.
        std::set<std::uint32_t> levels;
        const auto from = transform(StrokePoint{640, 310});
        const auto to = transform(StrokePoint{810, 140});
        for (int y = static_cast<int>(from.y); y <= static_cast<int>(to.y); ++y) {
            for (int x = static_cast<int>(from.x); x <= static_cast<int>(to.x); ++x)
                levels.insert(pixels.At(x, y));
        }
        EXPECT_GT(levels.size(), 2u + static_cast<size_t>(pane.nDpi / 24));
        // Grey only: ink mixed with white.
        for (std::uint32_t level : levels)
            EXPECT_EQ((level & 0xFF) * 0x010101u, level);
    }
}

// The glyph's square at a pane's DPI, as grey levels, shrunk by whole
// pixels nFactor times to a common scale.
std::vector<int> GlyphAtScale(const Pane& pane, int nFactor)
{
    const CharStrokes strokes = Fixture();
    Pixels pixels(pane.nWidth, pane.nHeight);
    const FrameToPixels transform = pictures::PaneTransform(pane.nWidth, pane.nHeight, pane.nDpi);
    EXPECT_TRUE(pictures::PaintStrokes(strokes, transform, {3, 0}, StrokeColours(), pixels.Buffer()));
    const int nSide = static_cast<int>(transform.scale * pictures::kStrokeFrameUnits);
    std::vector<int> grey;
    for (int y = 0; y < nSide; y += nFactor) {
        for (int x = 0; x < nSide; x += nFactor) {
            int sum = 0;
            for (int dy = 0; dy < nFactor; ++dy) {
                for (int dx = 0; dx < nFactor; ++dx)
                    sum +=
                        pixels.At(static_cast<int>(transform.left) + x + dx, static_cast<int>(transform.top) + y + dy) &
                        0xFF;
            }
            grey.push_back(sum / (nFactor * nFactor));
        }
    }
    return grey;
}

TEST(StrokePainter, DrawsTheSameShapeAtEveryDpi)
{
    // 192 DPI shrunk by two against 96 DPI; 144 DPI (3/2) against 96 DPI
    // through 48: both down to 40 px, by two and by three.
    const std::vector<int> at96 = GlyphAtScale(kPanes[0], 1);
    const std::vector<int> at192 = GlyphAtScale(kPanes[2], 2);
    const std::vector<int> at96Half = GlyphAtScale(kPanes[0], 2);
    const std::vector<int> at144Third = GlyphAtScale(kPanes[1], 3);
    for (const auto& pair : {std::make_pair(&at96, &at192), std::make_pair(&at96Half, &at144Third)}) {
        ASSERT_EQ(pair.first->size(), pair.second->size());
        size_t nOff = 0;
        int nWorst = 0;
        size_t nInk = 0;
        for (size_t i = 0; i < pair.first->size(); ++i) {
            const int d = std::abs((*pair.first)[i] - (*pair.second)[i]);
            nOff += d > 16;
            nWorst = std::max(nWorst, d);
            nInk += (*pair.first)[i] < 128;
        }
        // Box averages of exact coverage differ only where the curves are
        // cut into lines at each scale (within 0.1 pixel) and by the
        // rounding of each pixel's share: at most 12 of 255, measured.
        EXPECT_GT(nInk, pair.first->size() / 10);
        EXPECT_EQ(0u, nOff);
        EXPECT_LE(nWorst, 16);
    }
}

TEST(StrokePainter, ColoursStrokesDoneDrawnAndToCome)
{
    const CharStrokes strokes = Fixture();
    const StrokeColours colours;
    const Pane pane = kPanes[2];
    // Over the pane's hatch: its grey and white, and a fourth byte that
    // must stay.
    Pixels pixels(pane.nWidth, pane.nHeight);
    for (int y = 0; y < pane.nHeight; ++y) {
        for (int x = 0; x < pane.nWidth; ++x)
            pixels.Set(x, y, (x + y) % 8 == 0 || (x - y) % 8 == 0 ? 0xF0F0F0 : 0xFFFFFF, static_cast<std::uint8_t>(x));
    }
    const Pixels before = pixels;
    const FrameToPixels transform = pictures::PaneTransform(pane.nWidth, pane.nHeight, pane.nDpi);
    const float nHalf = pictures::MedianLength(strokes.strokes[1]) / 2;
    ASSERT_TRUE(pictures::PaintStrokes(strokes, transform, {1, nHalf}, colours, pixels.Buffer()));
    // the frame point, the colour there
    const std::pair<StrokePoint, std::uint32_t> expected[] = {
        {{120, 550}, colours.ink},                                     // the bar, done
        {{880, 520}, colours.ink},     {{500, 820}, colours.accent},   // the post's start, drawn
        {{500, 550}, colours.accent},                                  // over the bar
        {{500, 300}, colours.accent},                                  // within the brush ahead of the pen at 375
        {{500, 150}, colours.preview},                                 // beyond the brush: to come
        {{500, -80}, colours.preview}, {{730, 220}, colours.preview},  // the dot, to come
    };
    for (const auto& e : expected)
        EXPECT_EQ(e.second, pixels.AtFrame(transform, e.first)) << e.first.x << ", " << e.first.y;
    // Outside the glyph the hatch is as it was, and the fourth byte
    // everywhere.
    for (int y = 0; y < pane.nHeight; ++y) {
        for (int x = 0; x < pane.nWidth; ++x) {
            ASSERT_EQ(x & 0xFF, pixels.Fourth(x, y));
            const auto frame = StrokePoint{(x + 0.5f - transform.left) / transform.scale,
                                           900 - (y + 0.5f - transform.top) / transform.scale};
            if (frame.x < 90 || frame.x > 910 || frame.y < -110 || frame.y > 860) {
                ASSERT_EQ(before.At(x, y), pixels.At(x, y)) << x << ", " << y;
            }
        }
    }
}

TEST(StrokePainter, DrawsTheRadicalInItsColourWhenAsked)
{
    CharStrokes strokes = Fixture();
    strokes.radicalStrokes = {0, 2};  // the bar and the dot; the post between them is not
    StrokeColours colours;
    const Pane pane = kPanes[0];
    const FrameToPixels transform = pictures::PaneTransform(pane.nWidth, pane.nHeight, pane.nDpi);
    const StrokePoint bar{120, 550}, post{500, 820}, dot{730, 220};
    const float nHalf = pictures::MedianLength(strokes.strokes[1]) / 2;
    // the radical in colour or not, the progress, the colours at the bar, post and dot
    struct Case {
        bool bInColour;
        StrokeProgress progress;
        std::uint32_t bar, post, dot;
    };
    const Case cases[] = {
        {false, {3, 0}, colours.ink, colours.ink, colours.ink},
        {true, {3, 0}, colours.radical, colours.ink, colours.radical},
        {true, {1, nHalf}, colours.radical, colours.accent, colours.preview},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bInColour << ", " << c.progress.nDone);
        colours.bRadicalInColour = c.bInColour;
        Pixels pixels(pane.nWidth, pane.nHeight);
        ASSERT_TRUE(pictures::PaintStrokes(strokes, transform, c.progress, colours, pixels.Buffer()));
        EXPECT_EQ(c.bar, pixels.AtFrame(transform, bar));
        EXPECT_EQ(c.post, pixels.AtFrame(transform, post));
        EXPECT_EQ(c.dot, pixels.AtFrame(transform, dot));
    }
    // Told apart from white as text is, and from the ink.
    EXPECT_GE(pictures::ContrastRatio(colours.radical, 0xFFFFFF), 4.5);
    EXPECT_GE(pictures::ContrastRatio(colours.radical, 0xF0F0F0), 4.5);
    EXPECT_NE(colours.radical, colours.ink);
}

TEST(StrokePainter, ShowsThePreviewAgainstTheHatch)
{
    const StrokeColours colours;
    EXPECT_NEAR(21.0, pictures::ContrastRatio(0x000000, 0xFFFFFF), 1e-9);
    EXPECT_NEAR(1.0, pictures::ContrastRatio(0x123456, 0x123456), 1e-9);
    const double nOnHatch = pictures::ContrastRatio(colours.preview, 0xF0F0F0);
    const double nOnWhite = pictures::ContrastRatio(colours.preview, 0xFFFFFF);
    EXPECT_GE(nOnHatch, 1.5);
    EXPECT_GE(nOnWhite, 1.7);
    EXPECT_NEAR(1.74, nOnHatch, 0.005);
    EXPECT_NEAR(1.98, nOnWhite, 0.005);
    // The ink and the accent stand out from the preview, and from each other.
    EXPECT_GE(pictures::ContrastRatio(colours.ink, colours.preview), 4.5);
    EXPECT_GE(pictures::ContrastRatio(colours.accent, 0xF0F0F0), 4.5);
    EXPECT_NE(colours.ink, colours.accent);
}

TEST(StrokePainter, RevealsAStrokeAlongItsMedian)
{
    const CharStrokes strokes = Fixture();
    EXPECT_EQ(700.0f, pictures::MedianLength(strokes.strokes[0]));
    EXPECT_EQ(850.0f, pictures::MedianLength(strokes.strokes[1]));
    EXPECT_NEAR(std::hypot(50.0, 60.0) + 50.0, pictures::MedianLength(strokes.strokes[2]), 1e-3);
    const StrokeColours colours;
    const Pane pane = kPanes[0];
    const FrameToPixels transform = pictures::PaneTransform(pane.nWidth, pane.nHeight, pane.nDpi);
    // The bar drawn a fifth at a time: what is accent only grows, from the
    // left (where its median starts) to the right.
    std::vector<bool> previous(static_cast<size_t>(pane.nWidth) * pane.nHeight, false);
    int nPreviousRight = -1;
    for (int nFifths = 0; nFifths <= 5; ++nFifths) {
        SCOPED_TRACE(nFifths);
        Pixels pixels(pane.nWidth, pane.nHeight);
        ASSERT_TRUE(pictures::PaintStrokes(strokes, transform, {0, 700.0f * nFifths / 5}, colours, pixels.Buffer()));
        std::vector<bool> accent(previous.size(), false);
        int nRight = -1;
        size_t nCount = 0;
        for (int y = 0; y < pane.nHeight; ++y) {
            for (int x = 0; x < pane.nWidth; ++x) {
                const size_t i = static_cast<size_t>(y) * pane.nWidth + x;
                accent[i] = pixels.At(x, y) == colours.accent;
                if (accent[i]) {
                    nRight = std::max(nRight, x);
                    ++nCount;
                }
                if (previous[i]) {
                    EXPECT_TRUE(accent[i]) << x << ", " << y;
                }
            }
        }
        if (nFifths == 0)
            EXPECT_EQ(0u, nCount);
        else
            EXPECT_GT(nRight, nPreviousRight);
        // Start drawn, end not until the last fifth.
        EXPECT_EQ(nFifths > 0, pixels.AtFrame(transform, {120, 550}) == colours.accent);
        EXPECT_EQ(nFifths == 5, pixels.AtFrame(transform, {880, 550}) == colours.accent);
        // The pen is at 150 + 140 * fifths, the brush reaches 100 beyond.
        if (nFifths > 0 && nFifths < 5) {
            const float pen = 150 + 140.0f * nFifths;
            EXPECT_NEAR(transform(StrokePoint{pen + pictures::kRevealBrushRadius, 550}).x, nRight + 0.5f, 1.0f);
        }
        previous = accent;
        nPreviousRight = nRight;
    }
}

TEST(StrokePainter, RefusesBuffersItCannotDrawInto)
{
    const CharStrokes strokes = Fixture();
    std::vector<std::uint8_t> bytes(64 * 4, 0x77);
    const FrameToPixels transform = pictures::PaneTransform(8, 8, 96);
    const BgraBuffer buffers[] = {
        {nullptr, 8, 8, 32},
        {bytes.data(), 8, 8, 31},
        {bytes.data(), 0, 8, 32},
        {bytes.data(), 8, 0, 32},
        {bytes.data(), pictures::kMaxRasterSide + 1, 1, 4 * (pictures::kMaxRasterSide + 1)},
    };
    for (const BgraBuffer& buffer : buffers)
        EXPECT_FALSE(pictures::PaintStrokes(strokes, transform, {3, 0}, StrokeColours(), buffer));
    EXPECT_EQ(std::vector<std::uint8_t>(64 * 4, 0x77), bytes);
}

}  // namespace

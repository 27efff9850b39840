// Frame composition on the logical screen, pixel for pixel, against an
// independent model over a table of small frame sequences, and a few
// sequences worked out by hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pictures/animation_player.h"
#include "pictures/frame_compositor.h"
#include "tests/pictures/frame_model.h"

namespace {

using frame_model::CompositionCase;
using frame_model::ModelAfter;
using frame_model::TestFrame;
using frame_model::kKey;
using pictures::Disposal;
using pictures::FrameCompositor;
using pictures::FrameImage;

constexpr auto kNone = Disposal::None;
constexpr auto kKeep = Disposal::Keep;
constexpr auto kBack = Disposal::Background;
constexpr auto kPrev = Disposal::Previous;

// Prints the canvas as rows of hexadecimal pixels, breaking the line after every width-th one.
// Even a value with its top byte set takes eight digits, a separator and the terminator, which
// fits the buffer.
std::string Describe(const std::vector<std::uint32_t>& canvas, int width)
{
    std::string text;
    char pixel[16];
    for (std::size_t i = 0; i < canvas.size(); ++i) {
        std::snprintf(pixel, sizeof pixel, "%06X%c", canvas[i], (i + 1) % width == 0 ? '\n' : ' ');
        text += pixel;
    }
    return text;
}

// The cases are built from the model's tables; built before those exist,
// every index would be 0 and every comparison one of empty canvases.
TEST(FrameComposition, EveryCaseHasThePixelsItMeansToHave)
{
    for (const CompositionCase& c : frame_model::CompositionCases()) {
        std::size_t nPastTable = 0;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const TestFrame& frame = c.frames[i];
            ASSERT_EQ(frame.indices.size(), static_cast<std::size_t>(frame.width * frame.height))
                << c.name << ", frame " << i;
            ASSERT_GE(frame.Table().size(), 4u) << c.name << ", frame " << i;
            std::vector<bool> seen(256, false);
            std::size_t nDistinct = 0;
            for (const std::uint8_t index : frame.indices) {
                nDistinct += seen[index] ? 0 : 1;
                seen[index] = true;
                nPastTable += index >= frame.Table().size() ? 1 : 0;
            }
            if (frame.indices.size() >= 6) {
                EXPECT_GE(nDistinct, 3u) << c.name << ", frame " << i;
            }
        }
        EXPECT_GT(nPastTable, 0u) << c.name << ": no index past a table";
        // What the case shows at its end is more than the empty screen.
        const std::vector<std::uint32_t> last = ModelAfter(c.width, c.height, c.frames, c.frames.size() - 1);
        EXPECT_NE(last, std::vector<std::uint32_t>(last.size(), kKey)) << c.name;
    }
}

TEST(FrameComposition, EveryFrameMatchesTheModelPixelForPixel)
{
    for (const CompositionCase& c : frame_model::CompositionCases()) {
        FrameCompositor compositor(c.width, c.height, kKey);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            compositor.Compose(c.frames[i].Image());
            const std::vector<std::uint32_t> expected = ModelAfter(c.width, c.height, c.frames, i);
            ASSERT_EQ(compositor.Canvas(), expected) << c.name << ", after frame " << i << ": got\n"
                                                     << Describe(compositor.Canvas(), c.width) << "expected\n"
                                                     << Describe(expected, c.width);
        }
    }
}

TEST(FrameComposition, ARestartEmptiesTheCanvasAndForgetsThePendingDisposal)
{
    const CompositionCase& c = frame_model::CompositionCases()[2];
    FrameCompositor compositor(c.width, c.height, kKey);
    for (const TestFrame& frame : c.frames)
        compositor.Compose(frame.Image());
    compositor.Restart();
    EXPECT_EQ(compositor.Canvas(), std::vector<std::uint32_t>(static_cast<std::size_t>(c.width * c.height), kKey));
    compositor.Compose(c.frames[0].Image());
    EXPECT_EQ(compositor.Canvas(), ModelAfter(c.width, c.height, c.frames, 0));
}

TEST(FrameComposition, FramesLandInTheCallersPixelsWhenGivenThem)
{
    const CompositionCase& c = frame_model::CompositionCases()[6];
    std::vector<std::uint32_t> bitmap(static_cast<std::size_t>(c.width * c.height), 0x00ABCDEF);
    FrameCompositor compositor(c.width, c.height, kKey, bitmap.data());
    EXPECT_EQ(bitmap, std::vector<std::uint32_t>(bitmap.size(), kKey)) << "filled with the key at once";
    for (const TestFrame& frame : c.frames)
        compositor.Compose(frame.Image());
    EXPECT_EQ(compositor.Pixels(), bitmap.data());
    EXPECT_EQ(bitmap, ModelAfter(c.width, c.height, c.frames, c.frames.size() - 1));
}

// Worked out by hand: a 3 x 2 screen, the global table's colours
// 0 = key, 1 = ink I, 2 = red R, 3 = green G.
TEST(FrameComposition, DisposalsWorkedOutByHand)
{
    constexpr std::uint32_t K = kKey, I = 0x00181C48, R = 0x00C00000, G = 0x0000A000;
    TestFrame first{0, 0, 3, 2, kKeep, -1, false, false, {1, 2, 1, 3, 1, 2}};
    TestFrame cleared{1, 0, 2, 2, kBack, -1, false, false, {3, 3, 3, 3}};
    TestFrame restored{0, 1, 2, 1, kPrev, 3, false, false, {2, 3}};  // its 3 is transparent
    TestFrame last{2, 1, 1, 1, kKeep, -1, false, false, {1}};
    FrameCompositor compositor(3, 2, kKey);
    compositor.Compose(first.Image());
    EXPECT_EQ(compositor.Canvas(), (std::vector<std::uint32_t>{I, R, I, G, I, R}));
    compositor.Compose(cleared.Image());
    EXPECT_EQ(compositor.Canvas(), (std::vector<std::uint32_t>{I, G, G, G, G, G}));
    compositor.Compose(restored.Image());  // the cleared frame's rectangle is the key first
    // Clearing comes before drawing: columns 1 and 2 turn to K, then index 2 puts R at (0, 1),
    // while the transparent 3 leaves the K at (1, 1).
    EXPECT_EQ(compositor.Canvas(), (std::vector<std::uint32_t>{I, K, K, R, K, K}));
    compositor.Compose(last.Image());  // and the restored one's is back
    EXPECT_EQ(compositor.Canvas(), (std::vector<std::uint32_t>{I, K, K, G, K, I}));
}

// The four passes take rows from 0 in steps of 8, from 4 in steps of 8, from 2 in steps of 4 and
// from 1 in steps of 2. A pass without rows in a low image is skipped, so at height 2 data row 1
// is already image row 1.
TEST(FrameComposition, InterlacedDataFillsRowsPassByPass)
{
    // Columns: height, the image row of each data row.
    const std::vector<std::pair<int, std::vector<int>>> kRows = {
        {1, {0}},
        {2, {0, 1}},
        {5, {0, 4, 2, 1, 3}},
        {10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}},
        {17, {0, 8, 16, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15}},
    };
    for (const auto& [height, rows] : kRows) {
        for (int dataRow = 0; dataRow < height; ++dataRow)
            EXPECT_EQ(pictures::InterlacedRow(dataRow, height), rows[static_cast<std::size_t>(dataRow)])
                << "height " << height << ", data row " << dataRow;
        // A data row past the last one has no image row and gives -1.
        EXPECT_EQ(pictures::InterlacedRow(height, height), -1) << "height " << height;
    }
}

// The key follows the first index wherever the frame lies, here at (5, 5). It is 0 when that index
// is transparent, as in the third row, and also for index 4.
TEST(FrameComposition, TheKeyIsTheFirstFramesTopLeftPixel)
{
    // Columns: the first index, transparent index, expected key.
    const struct {
        std::uint8_t first;
        int transparent;
        std::uint32_t key;
    } kKeys[] = {{1, -1, 0x00181C48}, {0, -1, 0x00FFF4D6}, {2, 2, 0}, {4, -1, 0}};
    for (const auto& row : kKeys) {
        TestFrame frame{5, 5, 2, 1, kKeep, row.transparent, false, false, {row.first, 3}};
        // Without the conversion to int, the uint8_t would be printed as a character.
        EXPECT_EQ(pictures::KeyColour(frame.Image()), row.key) << int{row.first};
    }
}

// Methods 4 and 7 are the two ends of the reserved range in the three-bit field.
TEST(FrameComposition, ReservedDisposalMethodsActAsNone)
{
    // Columns: the graphic control extension's method, disposal.
    const std::pair<unsigned, Disposal> kMethods[] = {
        {0, kNone}, {1, kKeep}, {2, kBack}, {3, kPrev}, {4, kNone}, {7, kNone},
    };
    for (const auto& [method, disposal] : kMethods)
        EXPECT_EQ(pictures::DisposalFromMethod(method), disposal) << method;
}

// A player over a sequence whose third frame cannot be decoded.
TEST(FramePlaying, ADamagedThirdFrameEndsOnTheSecond)
{
    const CompositionCase& c = frame_model::CompositionCases()[5];
    int nDecodes = 0;
    auto decode = [&](std::size_t n, FrameImage& frame) {
        ++nDecodes;
        if (n == 2)
            return false;
        frame = c.frames[n].Image();
        return true;
    };
    pictures::AnimationPlayer player(decode, c.width, c.height, kKey,
                                     pictures::AnimationTimeline({100, 100, 100, 100}, 0));
    ASSERT_TRUE(player.Start());
    EXPECT_TRUE(player.Step());
    EXPECT_FALSE(player.Step());
    EXPECT_TRUE(player.Timeline().Ended());
    EXPECT_EQ(player.Timeline().Frame(), 1u);
    EXPECT_EQ(player.Compositor().Canvas(), ModelAfter(c.width, c.height, c.frames, 1));
    EXPECT_FALSE(player.Step());
    EXPECT_EQ(nDecodes, 3);
    // A replay plays the good frames again and ends on the second once more,
    // though the loop count asks for ever.
    ASSERT_TRUE(player.Replay());
    EXPECT_TRUE(player.Step());
    EXPECT_FALSE(player.Step());
    EXPECT_EQ(player.Timeline().Frame(), 1u);
    EXPECT_TRUE(player.Timeline().Ended());
    EXPECT_EQ(player.Compositor().Canvas(), ModelAfter(c.width, c.height, c.frames, 1));
}

TEST(FramePlaying, EachLoopStartsFromTheEmptyScreen)
{
    const CompositionCase& c = frame_model::CompositionCases()[1];
    auto decode = [&](std::size_t n, FrameImage& frame) {
        frame = c.frames[n].Image();
        return true;
    };
    pictures::AnimationPlayer player(decode, c.width, c.height, kKey,
                                     pictures::AnimationTimeline(std::vector<int>(c.frames.size(), 50), 1));
    ASSERT_TRUE(player.Start());
    for (std::size_t i = 1; i < c.frames.size(); ++i)
        ASSERT_TRUE(player.Step());
    ASSERT_TRUE(player.Step());
    EXPECT_TRUE(player.Timeline().Restarted());
    EXPECT_EQ(player.Compositor().Canvas(), ModelAfter(c.width, c.height, c.frames, 0));
}

TEST(FramePlaying, SkippingToTheEndComposesEveryFrame)
{
    for (const CompositionCase& c : frame_model::CompositionCases()) {
        auto decode = [&](std::size_t n, FrameImage& frame) {
            frame = c.frames[n].Image();
            return true;
        };
        pictures::AnimationPlayer player(decode, c.width, c.height, kKey,
                                         pictures::AnimationTimeline(std::vector<int>(c.frames.size(), 50), 0));
        player.SkipToEnd();
        EXPECT_TRUE(player.Timeline().Ended()) << c.name;
        EXPECT_EQ(player.Timeline().Frame(), c.frames.size() - 1) << c.name;
        EXPECT_EQ(player.Compositor().Canvas(), ModelAfter(c.width, c.height, c.frames, c.frames.size() - 1))
            << c.name;
    }
}

}  // namespace

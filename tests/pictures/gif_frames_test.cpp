// The frames of animated GIFs written byte by byte, read back, decoded and
// composed, against the independent model; and what makes a picture play
// or not, and where a damaged one ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/animation_player.h"
#include "pictures/gif_frames.h"
#include "tests/pictures/frame_model.h"
#include "tests/pictures/lzw_codes.h"

namespace {

using frame_model::CompositionCase;
using frame_model::ModelAfter;
using frame_model::TestFrame;
using pictures::GifFrameReader;

// Every index fits in 4 bits, also the one past the local table.
constexpr unsigned kCodeSize = 4;
// The literals are 0 to 15, so the clear code is 16 and the end code 17. Test indices stop at 8
// and cannot collide with either.
constexpr unsigned kClear = 1u << kCodeSize;

// Appends the low 16 bits, low byte first as GIF stores them: 300 becomes 0x2C, 0x01.
void Word(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

template <typename Colours>
void Table(std::string& out, const Colours& colours)
{
    for (const std::uint32_t colour : colours) {
        out += static_cast<char>((colour >> 16) & 0xFF);
        out += static_cast<char>((colour >> 8) & 0xFF);
        out += static_cast<char>(colour & 0xFF);
    }
}

// The LZW data of a frame: a clear code, each index as a literal, the end.
std::string ImageData(const std::vector<std::uint8_t>& indices)
{
    std::vector<unsigned> codes{kClear};
    codes.insert(codes.end(), indices.begin(), indices.end());
    codes.push_back(kClear + 1);
    return pictures_test::PackLzwCodes(kCodeSize, codes);
}

struct GifShape {
    int nLoopCount = pictures::kNoLoopCount;  // none: no application extension
    bool bAnimExts = false;                    // the other name of the looping extension
    int nLaterLoopCount = pictures::kNoLoopCount;  // a second looping extension, after the first frame
    bool bGlobalTable = true;
};

void LoopExtension(std::string& gif, int nLoopCount, bool bAnimExts)
{
    gif += "\x21\xFF\x0B";
    gif += bAnimExts ? "ANIMEXTS1.0" : "NETSCAPE2.0";
    gif += "\x03\x01";
    Word(gif, static_cast<unsigned>(nLoopCount));
    gif += '\0';
}

std::string MakeAnimatedGif(int width, int height, const std::vector<TestFrame>& frames, GifShape shape = {})
{
    std::string gif = "GIF89a";
    Word(gif, static_cast<unsigned>(width));
    Word(gif, static_cast<unsigned>(height));
    gif += static_cast<char>(shape.bGlobalTable ? 0x81 : 0);  // a global table of 4 colours
    gif += '\0';
    gif += '\0';
    if (shape.bGlobalTable)
        Table(gif, frame_model::kGlobal);
    if (shape.nLoopCount != pictures::kNoLoopCount)
        LoopExtension(gif, shape.nLoopCount, shape.bAnimExts);
    for (const TestFrame& frame : frames) {
        if (&frame == &frames[0] + 1 && shape.nLaterLoopCount != pictures::kNoLoopCount)
            LoopExtension(gif, shape.nLaterLoopCount, false);
        gif += "\x21\xF9\x04";
        const bool bTransparent = frame.transparent != pictures::kNoTransparency;
        gif += static_cast<char>((static_cast<int>(frame.disposal) << 2) | (bTransparent ? 1 : 0));
        Word(gif, static_cast<unsigned>(frame.delayHundredths));
        gif += static_cast<char>(bTransparent ? frame.transparent : 0);
        gif += '\0';
        gif += '\x2C';
        Word(gif, static_cast<unsigned>(frame.left));
        Word(gif, static_cast<unsigned>(frame.top));
        Word(gif, static_cast<unsigned>(frame.width));
        Word(gif, static_cast<unsigned>(frame.height));
        gif += static_cast<char>((frame.local ? 0x82 : 0) | (frame.interlaced ? 0x40 : 0));
        if (frame.local)
            Table(gif, frame_model::kLocal);
        gif += static_cast<char>(kCodeSize);
        gif += ImageData(frame.indices);
    }
    gif += '\x3B';
    return gif;
}

// A view, not a copy: the string has to outlive whatever reads through the pointer.
const std::uint8_t* Bytes(const std::string& data)
{
    return reinterpret_cast<const std::uint8_t*>(data.data());
}

// Plays the GIF from its bytes to its end; the canvas after each frame.
std::vector<std::vector<std::uint32_t>> Played(const std::string& gif, std::size_t* pEndFrame = nullptr)
{
    // An empty result means that opening, the first decode or the start failed, and then pEndFrame
    // is left untouched. The player's callback refers to this local reader, so both must stay
    // within the function.
    GifFrameReader reader;
    if (!reader.Open(Bytes(gif), gif.size()))
        return {};
    pictures::FrameImage first;
    // Decoded ahead of the player because its constructor already needs the key colour, which
    // comes from this frame.
    if (!reader.Decode(0, first))
        return {};
    pictures::AnimationPlayer player(
        [&](std::size_t n, pictures::FrameImage& frame) { return reader.Decode(n, frame); }, reader.ScreenWidth(),
        reader.ScreenHeight(), pictures::KeyColour(first),
        pictures::AnimationTimeline(reader.DelaysMs(), reader.LoopCount()));
    std::vector<std::vector<std::uint32_t>> canvases;
    if (!player.Start())
        return {};
    canvases.push_back(player.Compositor().Canvas());
    // Each canvas is stored separately, since later steps change the player's. Callers pass GIFs
    // without a looping extension and expect one canvas a frame.
    while (player.Step())
        canvases.push_back(player.Compositor().Canvas());
    if (pEndFrame != nullptr)
        *pEndFrame = player.Timeline().Frame();
    return canvases;
}

// The model's key is the global table's first colour: make each case's
// first frame start with that index, as the sample pictures do. The model's
// indices past a table (which the compositor skips) are refused in a GIF's
// data: they become indices within it, as an encoder writes them.
std::vector<TestFrame> WithKeyFirst(std::vector<TestFrame> frames)
{
    frames[0].indices[0] = 0;
    frames[0].local = false;
    frames[0].transparent = pictures::kNoTransparency;
    for (TestFrame& frame : frames) {
        for (std::uint8_t& index : frame.indices)
            index = static_cast<std::uint8_t>(index % frame.Table().size());
    }
    return frames;
}

TEST(GifFrames, EveryFrameFromTheBytesMatchesTheModel)
{
    for (const CompositionCase& c : frame_model::CompositionCases()) {
        const std::vector<TestFrame> frames = WithKeyFirst(c.frames);
        const std::string gif = MakeAnimatedGif(c.width, c.height, frames);
        const auto canvases = Played(gif);
        // The counts must agree before the loop indexes canvases by frame number.
        ASSERT_EQ(canvases.size(), frames.size()) << c.name;
        for (std::size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(canvases[i], ModelAfter(c.width, c.height, frames, i)) << c.name << ", frame " << i;
    }
}

TEST(GifFrames, TheWalkReadsTheScreenTheDelaysAndTheLoopCount)
{
    std::vector<TestFrame> frames = WithKeyFirst(frame_model::CompositionCases()[0].frames);
    const int kDelays[] = {0, 1, 7, 250};
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i].delayHundredths = kDelays[i];
    // Columns: the looping extension, the loop count read.
    const std::pair<GifShape, int> kShapes[] = {
        {{}, pictures::kNoLoopCount},
        {{0, false}, 0},
        {{3, false}, 3},
        {{65535, false}, 65535},
        {{2, true}, 2},
        // The first looping extension counts, wherever a later one stands.
        {{4, false, 9}, 4},
        {{0, false, 9}, 0},
        {{pictures::kNoLoopCount, false, 9}, 9},
    };
    for (const auto& [shape, nLoopCount] : kShapes) {
        const std::string gif = MakeAnimatedGif(6, 5, frames, shape);
        GifFrameReader reader;
        ASSERT_TRUE(reader.Open(Bytes(gif), gif.size()));
        EXPECT_EQ(reader.ScreenWidth(), 6);
        EXPECT_EQ(reader.ScreenHeight(), 5);
        EXPECT_EQ(reader.FrameCount(), 4u);
        EXPECT_EQ(reader.LoopCount(), nLoopCount);
        EXPECT_EQ(reader.DelaysMs(), (std::vector<int>{100, 100, 70, 2500}));
    }
}

TEST(GifFrames, OnlyPicturesOfTwoFramesOrMoreWithinTheBoundPlay)
{
    // The frames stay tiny in every row, so only the screen size and the number of frames decide
    // the outcome. The bound itself still plays; one pixel more in either direction does not.
    const std::vector<TestFrame> two = {frame_model::F(0, 0, 2, 2, pictures::Disposal::Keep),
                                        frame_model::F(0, 0, 1, 1, pictures::Disposal::Keep)};
    // Columns: screen width, height, frames, plays.
    const struct {
        int width, height;
        std::size_t nFrames;
        bool bPlays;
    } kRows[] = {
        {2, 2, 2, true},
        {2, 2, 1, false},
        {pictures::kMaxAnimatedScreen, pictures::kMaxAnimatedScreen, 2, true},
        {pictures::kMaxAnimatedScreen + 1, 2, 2, false},
        {2, pictures::kMaxAnimatedScreen + 1, 2, false},
        {0, 2, 2, false},
    };
    for (const auto& row : kRows) {
        // Takes the first nFrames entries of two, so a row may ask for at most 2.
        const std::vector<TestFrame> frames(two.begin(), two.begin() + static_cast<long>(row.nFrames));
        const std::string gif = MakeAnimatedGif(row.width, row.height, frames);
        EXPECT_EQ(GifFrameReader::IsAnimation(Bytes(gif), gif.size()), row.bPlays)
            << row.width << " x " << row.height << ", " << row.nFrames << " frames";
    }
    EXPECT_FALSE(GifFrameReader::IsAnimation(nullptr, 0));
    // Replaces just the six signature bytes; the rest is a GIF that would play.
    const std::string notGif = "GIF88a" + MakeAnimatedGif(2, 2, two).substr(6);
    EXPECT_FALSE(GifFrameReader::IsAnimation(Bytes(notGif), notGif.size()));
}

TEST(GifFrames, ADamagedThirdFrameEndsTheAnimationOnTheSecond)
{
    const CompositionCase& c = frame_model::CompositionCases()[5];
    const std::vector<TestFrame> frames = WithKeyFirst(c.frames);
    std::string gif = MakeAnimatedGif(c.width, c.height, frames);
    // The third frame's first literal becomes a code the table cannot hold
    // yet. Each frame's data starts after its local table and code size;
    // find the third by its descriptor.
    std::size_t at = 0;
    // Each round finds the next graphic control and skips its 8 bytes, so a delay or index byte of
    // 0x2C is not taken for a descriptor. Searching on from the last descriptor, three rounds end
    // at the third.
    for (int n = 0; n < 3; ++n)
        at = gif.find("\x2C", gif.find("\x21\xF9\x04", at) + 8);
    const std::size_t nDataAt = at + 10 + (frames[2].local ? 24 : 0) + 1;
    ASSERT_LT(nDataAt + 1, gif.size());
    gif[nDataAt + 1] = static_cast<char>(0xFF);  // the codes right after the clear code
    std::size_t nEnd = 0;
    const auto canvases = Played(gif, &nEnd);
    // Frame numbers start at 0, so ending on the second frame gives 1. The intact fourth frame is
    // not reached either.
    ASSERT_EQ(canvases.size(), 2u);
    EXPECT_EQ(nEnd, 1u);
    EXPECT_EQ(canvases.back(), ModelAfter(c.width, c.height, frames, 1));
}

// The offset of frame n's image data (its first sub-block) in a GIF made
// by MakeAnimatedGif.
std::size_t DataOffset(const std::string& gif, const std::vector<TestFrame>& frames, std::size_t n)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i <= n; ++i)
        at = gif.find("\x2C", gif.find("\x21\xF9\x04", at) + 8);
    return at + 10 + (frames[n].local ? 24 : 0) + 1;
}

// A later frame that the proof refuses ends the animation on the frame
// before it, before the first frame shows: it is never decoded again.
TEST(GifFrames, ALaterFrameTheProofRefusesEndsTheAnimationBeforeIt)
{
    const CompositionCase& c = frame_model::CompositionCases()[5];
    const std::vector<TestFrame> frames = WithKeyFirst(c.frames);
    const std::string plays = MakeAnimatedGif(c.width, c.height, frames);
    // The second frame (local table of 8) with an index past it; the third
    // (global table of 4) with one past that.
    std::vector<TestFrame> pastLocal = frames;
    pastLocal[1].indices[4] = 8;
    std::vector<TestFrame> pastGlobal = frames;
    pastGlobal[2].indices[3] = 4;
    // The second frame's data flooded with clear codes before its end code.
    std::string flooded = plays;
    {
        std::vector<unsigned> codes{kClear};
        codes.insert(codes.end(), frames[1].indices.begin(), frames[1].indices.end());
        codes.insert(codes.end(), 20000, kClear);
        codes.push_back(kClear + 1);
        const std::size_t at = DataOffset(plays, frames, 1);
        const std::size_t nOld = ImageData(frames[1].indices).size();
        flooded = plays.substr(0, at) + pictures_test::PackLzwCodes(kCodeSize, codes) + plays.substr(at + nOld);
    }
    // No global table: the first frame has its own, the third none at all.
    std::vector<TestFrame> noTable = frames;
    noTable[0].local = true;
    GifShape noGlobalTable;
    noGlobalTable.bGlobalTable = false;
    // Columns: what, the bytes, the frames proven.
    const struct {
        const char* what;
        std::string gif;
        std::size_t nProven;
    } kRows[] = {
        {"every frame whole", plays, 4},
        {"an index past the second frame's local table", MakeAnimatedGif(c.width, c.height, pastLocal), 1},
        {"an index past the global table in the third", MakeAnimatedGif(c.width, c.height, pastGlobal), 2},
        {"20,000 clear codes in the second frame", flooded, 1},
        {"the third frame without any colour table", MakeAnimatedGif(c.width, c.height, noTable, noGlobalTable), 2},
    };
    for (const auto& row : kRows) {
        GifFrameReader reader;
        ASSERT_TRUE(reader.Open(Bytes(row.gif), row.gif.size())) << row.what;
        EXPECT_EQ(reader.FrameCount(), 4u) << row.what;
        EXPECT_EQ(reader.ProvenCount(), row.nProven) << row.what;
        pictures::FrameImage image;
        if (row.nProven < 4) {
            EXPECT_FALSE(reader.Decode(row.nProven, image)) << row.what;
        }
        std::size_t nEnd = 0;
        const auto canvases = Played(row.gif, &nEnd);
        ASSERT_EQ(canvases.size(), row.nProven) << row.what;
        EXPECT_EQ(nEnd, row.nProven - 1) << row.what;
        // The model's key is the global table's first colour: without that
        // table, the canvas starts from another key.
        if (row.gif != kRows[4].gif) {
            EXPECT_EQ(canvases.back(), ModelAfter(c.width, c.height, frames, row.nProven - 1)) << row.what;
        }
        const pictures::PlayCheck check = pictures::CheckPlay(Bytes(row.gif), row.gif.size());
        EXPECT_EQ(check.problem, row.nProven == 4 ? pictures::PlayProblem::None : pictures::PlayProblem::FrameDamaged)
            << row.what;
    }
}

TEST(GifFrames, DataCutOffInTheThirdFrameEndsOnTheSecond)
{
    const CompositionCase& c = frame_model::CompositionCases()[0];
    const std::vector<TestFrame> frames = WithKeyFirst(c.frames);
    const std::string whole = MakeAnimatedGif(c.width, c.height, frames);
    std::size_t at = 0;
    for (int n = 0; n < 3; ++n)
        at = whole.find("\x2C", whole.find("\x21\xF9\x04", at) + 8);
    // The 14 cuts run from just before the third descriptor to inside its image data: offsets 0 to
    // 9 lose part of the descriptor, 10 the code size, and 11 to 13 some or all of the data. This
    // frame has no local table to shift those offsets.
    for (std::size_t cut = at; cut < at + 14; ++cut) {
        const std::string gif = whole.substr(0, cut);
        std::size_t nEnd = 0;
        const auto canvases = Played(gif, &nEnd);
        ASSERT_EQ(canvases.size(), 2u) << "cut at " << cut;
        EXPECT_EQ(canvases.back(), ModelAfter(c.width, c.height, frames, 1));
    }
}

TEST(GifFrames, AFrameOfMorePixelsThanTheScreenIsNotDecoded)
{
    std::vector<TestFrame> frames = {frame_model::F(0, 0, 4, 2, pictures::Disposal::Keep),
                                     frame_model::F(0, 0, 3, 3, pictures::Disposal::Keep),
                                     frame_model::F(1, 0, 1, 8, pictures::Disposal::Keep)};
    frames = WithKeyFirst(frames);
    const std::string gif = MakeAnimatedGif(4, 2, frames);
    GifFrameReader reader;
    ASSERT_TRUE(reader.Open(Bytes(gif), gif.size()));
    pictures::FrameImage image;
    EXPECT_EQ(reader.ProvenCount(), 1u);
    EXPECT_TRUE(reader.Decode(0, image));
    EXPECT_FALSE(reader.Decode(1, image)) << "9 pixels on a screen of 8";
    EXPECT_FALSE(reader.Decode(2, image)) << "8 pixels, but after the frame that ends the animation";
    EXPECT_FALSE(reader.Decode(3, image)) << "no such frame";
    // Without the large frame, the one reaching past the screen decodes.
    frames.erase(frames.begin() + 1);
    const std::string fits = MakeAnimatedGif(4, 2, frames);
    ASSERT_TRUE(reader.Open(Bytes(fits), fits.size()));
    EXPECT_EQ(reader.ProvenCount(), 2u);
    EXPECT_TRUE(reader.Decode(1, image)) << "8 pixels, reaching past the screen";
}

// The bytes of a case's GIF with the third frame's first code after the
// clear code made one the table cannot hold.
std::string WithThirdFrameDamaged(std::string gif, const std::vector<TestFrame>& frames)
{
    // Works on its own copy, so the caller's intact GIF can be used again. There must be at least
    // three frames.
    std::size_t at = 0;
    for (int n = 0; n < 3; ++n)
        at = gif.find("\x2C", gif.find("\x21\xF9\x04", at) + 8);
    gif[at + 10 + (frames[2].local ? 24 : 0) + 2] = static_cast<char>(0xFF);
    return gif;
}

TEST(GifFrames, TheCheckSaysWhetherAndWhereAPictureStopsPlaying)
{
    using pictures::PlayProblem;
    const std::vector<TestFrame> frames = WithKeyFirst(frame_model::CompositionCases()[5].frames);
    const std::string plays = MakeAnimatedGif(7, 6, frames);
    std::vector<TestFrame> tooLarge = frames;
    // 7 x 7 = 49 pixels against a screen of 7 x 6 = 42.
    tooLarge[1] = frame_model::F(0, 0, 7, 7, pictures::Disposal::Keep);
    const std::size_t nThirdAt = plays.find("\x2C", plays.find("\x2C", plays.find("\x2C") + 1) + 1);
    // Columns: what, the bytes, the problem, the frame it names.
    const struct {
        const char* what;
        std::string gif;
        // None means that nothing is wrong, not that the picture moves: a still gets it too.
        PlayProblem problem;
        // Counted from zero, and 0 as well when no single frame is at fault, as for None or a
        // screen past the bound.
        std::size_t nFrame;
    } kRows[] = {
        {"plays", plays, PlayProblem::None, 0},
        {"a still", MakeAnimatedGif(7, 6, {frames[0]}), PlayProblem::None, 0},
        {"a screen past the bound", MakeAnimatedGif(pictures::kMaxAnimatedScreen + 1, 6, frames),
         PlayProblem::ScreenTooLarge, 0},
        {"a damaged third frame", WithThirdFrameDamaged(plays, frames), PlayProblem::FrameDamaged, 2},
        {"a second frame larger than the screen", MakeAnimatedGif(7, 6, tooLarge), PlayProblem::FrameTooLarge, 1},
        {"cut off in the third frame", plays.substr(0, nThirdAt + 12), PlayProblem::CutOff, 2},
    };
    for (const auto& row : kRows) {
        const pictures::PlayCheck check = pictures::CheckPlay(Bytes(row.gif), row.gif.size());
        EXPECT_EQ(check.problem, row.problem) << row.what;
        EXPECT_EQ(check.nFrame, row.nFrame) << row.what;
    }
}

TEST(GifFrames, TheSummaryCountsFramesAndOnePlaysLength)
{
    std::vector<TestFrame> frames = WithKeyFirst(frame_model::CompositionCases()[0].frames);
    // As milliseconds these count as 100, 50, 120 and 1000, which makes 1270. The loop count of 3
    // written below must not multiply that sum.
    const int kDelays[] = {0, 5, 12, 100};
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i].delayHundredths = kDelays[i];
    const std::string gif = MakeAnimatedGif(6, 5, frames, {3, false});
    const pictures::PlaySummary summary = pictures::SummarisePlay(Bytes(gif), gif.size());
    EXPECT_EQ(summary.nFrames, 4u);
    EXPECT_EQ(summary.nPlayMs, 100 + 50 + 120 + 1000);
    // A lone frame adds no playing time, although its delay of 0 counted as 100 ms in the
    // animation above.
    const std::string still = MakeAnimatedGif(6, 5, {frames[0]});
    EXPECT_EQ(pictures::SummarisePlay(Bytes(still), still.size()).nFrames, 1u);
    EXPECT_EQ(pictures::SummarisePlay(Bytes(still), still.size()).nPlayMs, 0);
    const std::string notGif = "GIF88a" + still.substr(6);
    EXPECT_EQ(pictures::SummarisePlay(Bytes(notGif), notGif.size()).nFrames, 0u);
}

}  // namespace

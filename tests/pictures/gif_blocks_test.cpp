// The GIF block walker: what it reports of the logical screen, the
// extensions and each frame (rectangle, colour table, delay, disposal,
// transparency), the loop count, and where and how a walk ends.

#include "pictures/gif_blocks.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/pictures/fixture_files.h"
#include "tests/pictures/guarded_bytes.h"

namespace {

using pictures::GifExtension;
using pictures::GifFrame;
using pictures::GifScreen;
using pictures::GifWalk;

std::string Word(unsigned value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// A GIF89a screen with a global table of two entries.
std::string Screen(unsigned width, unsigned height)
{
    return "GIF89a" + Word(width) + Word(height) + std::string("\x80\x01\x00", 3) +
           std::string("\0\0\0\xFF\xFF\xFF", 6);
}

// A frame whose data holds the LZW codes of one pixel; flags are the
// descriptor's packed field (0x80 a local table of 2 << (flags & 7)
// entries, 0x40 interlaced).
std::string Frame(unsigned left, unsigned top, unsigned width, unsigned height, unsigned flags = 0)
{
    std::string frame = "\x2C" + Word(left) + Word(top) + Word(width) + Word(height);
    frame += static_cast<char>(flags);
    if ((flags & 0x80) != 0)
        frame += std::string(3 * (2u << (flags & 7)), '\x7F');
    return frame + std::string("\x02\x02\x44\x01\x00", 5);
}

// Disposal in bits 2-4 of the packed field, transparency in bit 0.
std::string Control(unsigned disposal, unsigned delay, int transparentIndex = -1)
{
    const unsigned packed = (disposal << 2) | (transparentIndex >= 0 ? 1u : 0u);
    return std::string("\x21\xF9\x04", 3) + static_cast<char>(packed) + Word(delay) +
           static_cast<char>(transparentIndex >= 0 ? transparentIndex : 0) + '\0';
}

std::string Loop(const char* pszApplication, unsigned count)
{
    return std::string("\x21\xFF\x0B", 3) + pszApplication + std::string("\x03\x01", 2) + Word(count) + '\0';
}

std::string Comment(const std::string& text)
{
    return std::string("\x21\xFE", 2) + static_cast<char>(text.size()) + text + '\0';
}

const std::string kTrailer = "\x3B";

// Everything the walker reports, one short token a call:
//   S<w>x<h> g<global entries>     the screen
//   E<label> n<sub-blocks>         an extension
//   L<count>                       a loop count
//   F<n> <x>,<y> <w>x<h> [l<local entries>] [i] [d<delay> m<disposal>] [t<index>] c<code size>
// then the walk's end and the offset it ended at.
class Trace final : public pictures::GifVisitor {
public:
    std::ostringstream text;

    bool OnScreen(const GifScreen& screen) override
    {
        text << "S" << screen.width << "x" << screen.height << " g" << screen.colourTableEntries << "; ";
        return true;
    }
    bool OnExtension(const GifExtension& extension) override
    {
        text << "E" << std::hex << extension.label << std::dec << " n" << extension.subBlocks << "; ";
        return true;
    }
    bool OnLoopCount(unsigned count) override
    {
        text << "L" << count << "; ";
        return true;
    }
    bool OnFrame(const GifFrame& frame) override
    {
        m_declared = frame;
        return true;
    }
    bool OnFrameData(const GifFrame& frame) override
    {
        // The declaration and the whole frame agree.
        EXPECT_EQ(frame.width, m_declared.width);
        EXPECT_EQ(frame.disposal, m_declared.disposal);
        EXPECT_LT(frame.dataAt, frame.dataEnd);
        text << "F" << frame.number << " " << frame.left << "," << frame.top << " " << frame.width << "x"
             << frame.height;
        if (frame.colourTableEntries != 0)
            text << " l" << frame.colourTableEntries;
        if (frame.interlaced)
            text << " i";
        if (frame.hasGraphicControl)
            text << " d" << frame.delay << " m" << frame.disposal;
        if (frame.transparent)
            text << " t" << frame.transparentIndex;
        text << " c" << frame.codeSize << "; ";
        return true;
    }

private:
    GifFrame m_declared;
};

const char* Name(GifWalk walk)
{
    switch (walk) {
    case GifWalk::Trailer:
        return "trailer";
    case GifWalk::Stopped:
        return "stopped";
    case GifWalk::NotGif:
        return "not a GIF";
    case GifWalk::Truncated:
        return "truncated";
    case GifWalk::Malformed:
        return "malformed";
    }
    return "?";
}

std::string Walked(const std::string& bytes)
{
    const pictures_test::GuardedBytes guarded(bytes);
    Trace trace;
    size_t nEnd = 0;
    const GifWalk walk = pictures::WalkGif(guarded.Data(), guarded.Size(), trace, &nEnd);
    return trace.text.str() + Name(walk) + " at " + std::to_string(nEnd);
}

TEST(GifBlocks, ReportsEveryBlockInOrder)
{
    const std::string screen = Screen(16, 8);  // 19 bytes
    const std::string one = Frame(0, 0, 1, 1);  // 15 bytes
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    // columns: name, the data, what the walker reports and where it ends
    const Case cases[] = {
        {"one_frame", screen + one + kTrailer, "S16x8 g2; F0 0,0 1x1 c2; trailer at 35"},
        {"gif87a", "GIF87a" + (screen + one + kTrailer).substr(6), "S16x8 g2; F0 0,0 1x1 c2; trailer at 35"},
        {"no_global_table", "GIF89a" + Word(2) + Word(3) + std::string(3, '\0') + Frame(1, 2, 1, 1, 0x80) + kTrailer,
         "S2x3 g0; F0 1,2 1x1 l2 c2; trailer at 35"},
        {"local_table_interlaced", screen + Frame(3, 4, 5, 2, 0xC1) + kTrailer,
         "S16x8 g2; F0 3,4 5x2 l4 i c2; trailer at 47"},
        {"controls_apply_to_the_next_frame_only",
         screen + Control(2, 10, 0) + one + one + Control(3, 0) + Frame(1, 1, 2, 2) + kTrailer,
         "S16x8 g2; Ef9 n1; F0 0,0 1x1 d10 m2 t0 c2; F1 0,0 1x1 c2; Ef9 n1; F2 1,1 2x2 d0 m3 c2; trailer at 81"},
        {"every_disposal_kept_as_read", screen + Control(7, 65535, 255) + one + kTrailer,
         "S16x8 g2; Ef9 n1; F0 0,0 1x1 d65535 m7 t255 c2; trailer at 43"},
        {"loop_count", screen + Loop("NETSCAPE2.0", 0) + one + kTrailer, "S16x8 g2; Eff n2; L0; F0 0,0 1x1 c2; trailer at 54"},
        {"loop_count_other_application", screen + Loop("ANIMEXTS1.0", 3) + one + kTrailer,
         "S16x8 g2; Eff n2; L3; F0 0,0 1x1 c2; trailer at 54"},
        {"application_that_is_no_loop", screen + Loop("XMP DataXMP", 5) + one + kTrailer,
         "S16x8 g2; Eff n2; F0 0,0 1x1 c2; trailer at 54"},
        {"comment_between_frames", screen + one + Comment("hi") + one + kTrailer,
         "S16x8 g2; F0 0,0 1x1 c2; Efe n1; F1 0,0 1x1 c2; trailer at 56"},
        {"control_of_wrong_length_ignored", screen + std::string("\x21\xF9\x03\x05\x0A\x00\x00", 7) + one + kTrailer,
         "S16x8 g2; Ef9 n1; F0 0,0 1x1 c2; trailer at 42"},
        {"bytes_after_the_trailer", screen + one + kTrailer + "junk", "S16x8 g2; F0 0,0 1x1 c2; trailer at 35"},
        {"no_frame", screen + kTrailer, "S16x8 g2; trailer at 20"},
        {"not_a_gif", "GIF90a" + screen.substr(6) + kTrailer, "not a GIF at 0"},
        {"header_cut", screen.substr(0, 12), "truncated at 12"},
        {"global_table_cut", screen.substr(0, 15), "S16x8 g2; truncated at 13"},
        {"no_trailer", screen + one, "S16x8 g2; F0 0,0 1x1 c2; truncated at 34"},
        {"frame_data_cut", screen + one.substr(0, 13), "S16x8 g2; truncated at 31"},
        {"extension_cut", screen + Comment("hello").substr(0, 5), "S16x8 g2; truncated at 22"},
        {"unknown_block", screen + one + "\x99" + kTrailer, "S16x8 g2; F0 0,0 1x1 c2; malformed at 35"},
        {"code_size_9", screen + Frame(0, 0, 1, 1).replace(10, 1, "\x09") + kTrailer, "S16x8 g2; malformed at 30"},
        {"code_size_0", screen + Frame(0, 0, 1, 1).replace(10, 1, std::string(1, '\0')) + kTrailer,
         "S16x8 g2; malformed at 30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Walked(c.bytes), c.expected) << c.name;
}

// Stops at the first frame wider than 8: before that frame's table or data
// is read, so it stops even where they are cut off.
class NarrowFramesOnly final : public pictures::GifVisitor {
public:
    size_t nWhole = 0;
    bool OnFrame(const GifFrame& frame) override { return frame.width <= 8; }
    bool OnFrameData(const GifFrame&) override
    {
        ++nWhole;
        return true;
    }
};

TEST(GifBlocks, AVisitorStopsBeforeAFrameIsRead)
{
    const std::string data = Screen(16, 16) + Frame(0, 0, 8, 1) + Frame(0, 0, 9, 1, 0x87).substr(0, 12);
    NarrowFramesOnly visitor;
    size_t nEnd = 0;
    EXPECT_EQ(pictures::WalkGif(data.data(), data.size(), visitor, &nEnd), GifWalk::Stopped);
    EXPECT_EQ(visitor.nWhole, 1u);
    EXPECT_EQ(nEnd, 19u + 15u + 10u);  // just past the second descriptor
}

TEST(GifBlocks, AnimationsAsAnEncoderWritesThem)
{
    // Rendered by Pillow (tests/fixtures/make_fixture_animations.py) with
    // these delays in milliseconds, disposal methods and loop counts, and
    // index 0 transparent.
    struct Case {
        const char* file;
        unsigned side;
        std::vector<unsigned> delays;  // hundredths
        std::vector<unsigned> disposals;
        unsigned loops;
    };
    const Case cases[] = {
        {"animations/three_strokes_16x16.gif", 16, {10, 25, 150}, {1, 2, 1}, 0},
        {"animations/twice_12x12.gif", 12, {4, 4}, {1, 1}, 2},
    };
    struct Collect final : pictures::GifVisitor {
        GifScreen screen;
        std::vector<GifFrame> frames;
        std::vector<unsigned> loops;
        bool OnScreen(const GifScreen& s) override
        {
            screen = s;
            return true;
        }
        bool OnLoopCount(unsigned n) override
        {
            loops.push_back(n);
            return true;
        }
        bool OnFrameData(const GifFrame& frame) override
        {
            frames.push_back(frame);
            return true;
        }
    };
    for (const Case& c : cases) {
        const std::string gif = pictures_test::ReadFixture(c.file);
        ASSERT_FALSE(gif.empty()) << c.file;
        Collect walk;
        size_t nEnd = 0;
        ASSERT_EQ(pictures::WalkGif(gif.data(), gif.size(), walk, &nEnd), GifWalk::Trailer) << c.file;
        EXPECT_EQ(nEnd, gif.size()) << c.file;
        EXPECT_EQ(walk.screen.width, c.side) << c.file;
        EXPECT_EQ(walk.screen.height, c.side) << c.file;
        EXPECT_EQ(walk.loops, std::vector<unsigned>{c.loops}) << c.file;
        ASSERT_EQ(walk.frames.size(), c.delays.size()) << c.file;
        for (size_t i = 0; i < walk.frames.size(); ++i) {
            const GifFrame& frame = walk.frames[i];
            EXPECT_TRUE(frame.hasGraphicControl) << c.file << " frame " << i;
            EXPECT_EQ(frame.delay, c.delays[i]) << c.file << " frame " << i;
            EXPECT_EQ(frame.disposal, c.disposals[i]) << c.file << " frame " << i;
            EXPECT_TRUE(frame.transparent && frame.transparentIndex == 0) << c.file << " frame " << i;
            // The encoder crops later frames to what changes; every one stays on the screen.
            EXPECT_LE(frame.left + frame.width, c.side) << c.file << " frame " << i;
            EXPECT_LE(frame.top + frame.height, c.side) << c.file << " frame " << i;
        }
        EXPECT_EQ(walk.frames[0].width, c.side) << c.file;
    }
}

TEST(GifBlocks, SignatureIsBothVersionsOnly)
{
    // columns: the first bytes, whether they are a GIF signature
    const struct {
        std::string bytes;
        bool gif;
    } cases[] = {{"GIF87a", true}, {"GIF89a", true}, {"GIF89", false}, {"GIF88a", false},
                 {"gif89a", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(pictures::HasGifSignature(c.bytes.data(), c.bytes.size()), c.gif) << c.bytes;
    EXPECT_FALSE(pictures::HasGifSignature(nullptr, 6));
}

}  // namespace

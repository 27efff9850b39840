// The GIF the platform's decoder is given: the first frame's proven blocks
// and nothing else, decoding to the same pixels as the picture it came from.

#include "pictures/canonical_gif.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures/gif_blocks.h"
#include "tests/pictures/fixture_files.h"
#include "tests/pictures/guarded_bytes.h"
#include "tests/pictures/lzw_codes.h"

namespace {

using pictures::CanonicalGif;
using pictures::GifProof;
using pictures_test::GuardedBytes;

// What a walk sees: the screen, each frame with its data, each extension's label.
struct Walked : pictures::GifVisitor {
    pictures::GifScreen screen;
    std::vector<pictures::GifFrame> frames;
    std::vector<unsigned> labels;
    pictures::GifWalk end = pictures::GifWalk::NotGif;

    bool OnScreen(const pictures::GifScreen& s) override
    {
        screen = s;
        return true;
    }
    bool OnExtension(const pictures::GifExtension& e) override
    {
        labels.push_back(e.label);
        return true;
    }
    bool OnFrameData(const pictures::GifFrame& f) override
    {
        frames.push_back(f);
        return true;
    }
};

Walked Walk(const std::string& gif)
{
    Walked walked;
    walked.end = pictures::WalkGif(gif.data(), gif.size(), walked);
    return walked;
}

const unsigned char* Bytes(const std::string& data)
{
    return reinterpret_cast<const unsigned char*>(data.data());
}

// The canonical stream of the first frame; empty when it is not proven.
std::string Canonical(const std::string& gif, GifProof* pProof = nullptr)
{
    const Walked walked = Walk(gif);
    if (walked.end != pictures::GifWalk::Trailer || walked.frames.empty())
        return "";
    const GuardedBytes data(gif);
    const CanonicalGif plan = pictures::PlanCanonicalGif(data.Data(), walked.screen, walked.frames[0]);
    if (pProof != nullptr)
        *pProof = plan.proof;
    if (plan.proof != GifProof::Proven)
        return "";
    std::string out(plan.nBytes, '\0');
    pictures::WriteCanonicalGif(data.Data(), walked.screen, walked.frames[0], plan,
                                reinterpret_cast<unsigned char*>(&out[0]));
    return out;
}

// The first frame's colour indexes, as its data holds them.
std::string Pixels(const std::string& gif)
{
    const Walked walked = Walk(gif);
    if (walked.frames.empty())
        return "";
    const pictures::GifFrame& frame = walked.frames[0];
    std::string pixels(static_cast<size_t>(frame.width) * frame.height, '\0');
    const pictures::LzwOutcome outcome =
        pictures::DecodeGifLzw(frame.codeSize, Bytes(gif) + frame.dataAt, frame.dataEnd - frame.dataAt,
                               pixels.size(), reinterpret_cast<unsigned char*>(&pixels[0]));
    return outcome.damage == pictures::LzwDamage::None ? pixels : "";
}

void Word(std::string& bytes, unsigned value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

// A 2x2 GIF: header, screen with a global table of four colours, what
// comes before the frame, the frame (code size 2, pixels 0 1 2 3), what
// comes after its data, the trailer.
std::string Gif(const std::string& before, const std::string& afterData = "", bool bGlobalTable = true,
                const std::string& afterFrame = "")
{
    std::string gif = "GIF89a";
    Word(gif, 2);
    Word(gif, 2);
    gif += static_cast<char>(bGlobalTable ? 0x91 : 0x00);
    gif += std::string("\0\0", 2);
    if (bGlobalTable)
        gif += std::string("\0\0\0\xFF\0\0\0\xFF\0\0\0\xFF", 12);
    gif += before;
    gif += '\x2C';
    Word(gif, 0);
    Word(gif, 0);
    Word(gif, 2);
    Word(gif, 2);
    gif += '\0';
    gif += '\x02';
    const std::string data = pictures_test::PackLzwCodes(2, {4, 0, 1, 2, 3, 5});
    gif += data.substr(0, data.size() - 1) + afterData + std::string(1, '\0');
    return gif + afterFrame + "\x3B";
}

const std::string kControl("\x21\xF9\x04\x09\x0A\x00\x02\x00", 8);  // disposal 2, transparent 2, delay 10
const std::string kComment("\x21\xFE\x05hello\x00", 9);
const std::string kApplication("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
const std::string kPlainText = std::string("\x21\x01\x0C", 3) + std::string(12, '\0') + std::string("\x02hi\x00", 4);

TEST(CanonicalGif, HoldsTheFramesBlocksAndNothingElse)
{
    const std::string plain = Canonical(Gif(""));
    ASSERT_FALSE(plain.empty());
    const std::string withControl = Canonical(Gif(kControl));
    // columns: name, the GIF, its canonical stream
    struct Case {
        const char* name;
        std::string gif;
        std::string expected;
    };
    const Case cases[] = {
        {"as_written", Gif(""), plain},
        {"comment_dropped", Gif(kComment), plain},
        {"application_dropped", Gif(kApplication + kComment), plain},
        {"control_kept", Gif(kComment + kControl), withControl},
        {"plain_text_drops_its_control", Gif(kControl + kPlainText), plain},
        {"junk_sub_blocks_after_the_end_code", Gif("", "\x04junk\x03xyz"), plain},
        {"later_frames_dropped", Gif("", "", true, Gif("").substr(13 + 12, 10 + 1 + 5)), plain},
        {"bytes_after_the_trailer", Gif("") + "after", plain},
        {"gif87a", "GIF87a" + Gif("").substr(6), plain},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Canonical(c.gif), c.expected) << c.name;

    // Exactly the blocks: signature, screen and table, control, frame, trailer.
    EXPECT_EQ(withControl.size(), 6u + 7 + 12 + 8 + 10 + 1 + 4 + 1 + 1);
    const Walked walked = Walk(withControl);
    EXPECT_EQ(walked.end, pictures::GifWalk::Trailer);
    ASSERT_EQ(walked.frames.size(), 1u);
    EXPECT_EQ(walked.labels, std::vector<unsigned>{0xF9});
    EXPECT_TRUE(walked.frames[0].hasGraphicControl);
    EXPECT_EQ(walked.frames[0].disposal, 2u);
    EXPECT_TRUE(walked.frames[0].transparent);
    EXPECT_EQ(walked.frames[0].transparentIndex, 2u);
    EXPECT_EQ(walked.frames[0].delay, 10u);
}

// A frame placed off the origin, left and top apart, its data in
// sub-blocks of nBlockBytes with junk sub-blocks after the end code's.
std::string PlacedGif(unsigned nLeft, unsigned nTop, size_t nBlockBytes)
{
    std::string gif = "GIF89a";
    Word(gif, 9);
    Word(gif, 7);
    gif += std::string("\x91\0\0", 3);
    gif += std::string("\0\0\0\xFF\0\0\0\xFF\0\0\0\xFF", 12);
    gif += '\x2C';
    Word(gif, nLeft);
    Word(gif, nTop);
    Word(gif, 3);
    Word(gif, 2);
    gif += std::string("\0\x02", 2);
    const std::string data = pictures_test::PackLzwCodes(2, {4, 0, 1, 2, 3, 2, 1, 5}, nBlockBytes);
    return gif + data.substr(0, data.size() - 1) + std::string("\x02zz\x01y\0\x3B", 8);
}

TEST(CanonicalGif, KeepsTheFramesPlaceAndItsDataToTheEndCodesBlock)
{
    // Columns: left, top, bytes a sub-block.
    const struct {
        unsigned left, top;
        size_t nBlockBytes;
    } kRows[] = {{5, 2, 255}, {1, 4, 1}, {6, 0, 2}, {0, 5, 3}};
    for (const auto& row : kRows) {
        const std::string gif = PlacedGif(row.left, row.top, row.nBlockBytes);
        const std::string canonical = Canonical(gif);
        ASSERT_FALSE(canonical.empty()) << row.left << ", " << row.top;
        const Walked walked = Walk(canonical);
        ASSERT_EQ(walked.end, pictures::GifWalk::Trailer);
        ASSERT_EQ(walked.frames.size(), 1u);
        EXPECT_EQ(walked.frames[0].left, row.left);
        EXPECT_EQ(walked.frames[0].top, row.top);
        EXPECT_EQ(walked.frames[0].width, 3u);
        EXPECT_EQ(walked.frames[0].height, 2u);
        // The data: its sub-blocks through the one with the end code, then
        // the empty one and the trailer, and not a byte of the junk.
        const std::string data = pictures_test::PackLzwCodes(2, {4, 0, 1, 2, 3, 2, 1, 5}, row.nBlockBytes);
        const size_t nDataAt = 6 + 7 + 12 + 10 + 1;
        EXPECT_EQ(canonical.substr(nDataAt), data + "\x3B") << row.nBlockBytes << " bytes a block";
        EXPECT_EQ(Pixels(canonical), std::string("\0\1\2\3\2\1", 6));
    }
}

TEST(CanonicalGif, AFrameWithoutAnyColourTableOrWholeDataIsRefused)
{
    GifProof proof = GifProof::Proven;
    EXPECT_EQ(Canonical(Gif("", "", false), &proof), "");
    EXPECT_EQ(proof, GifProof::NoColourTable);

    std::string cut = Gif("");
    cut[cut.size() - 4] = '\x3F';  // the end code's bits made an out-of-range code
    EXPECT_EQ(Canonical(cut, &proof), "");
    EXPECT_EQ(proof, GifProof::ImageData);

    // The global table of four, then a local table of two: index 2 is past
    // the table that applies.
    std::string pastLocal = Gif("");
    const size_t nDescriptor = pastLocal.find('\x2C');
    pastLocal[nDescriptor + 9] = '\x80';
    pastLocal.insert(nDescriptor + 10, std::string("\x10\x20\x30\x40\x50\x60", 6));
    EXPECT_EQ(Canonical(pastLocal, &proof), "");
    EXPECT_EQ(proof, GifProof::ImageData);
}

TEST(CanonicalGif, RealPicturesKeepTheirPixels)
{
    // Rendered by the build, and shipped by Debian packages: a toolkit's
    // images (one interlaced), a documentation logo, a tool's icons.
    const char* const kFixtures[] = {
        "gifs/red_3x5.gif", "gifs/framed_40x20.gif", "gifs/framed_600x300.gif",
        "debian/tai-ku.gif", "debian/logo100.gif", "debian/pwrdLogo200.gif", "debian/logoLarge.gif",
        "debian/CMakeLogo.gif", "debian/bomb.gif", "debian/folder.open.gif", "debian/world2.gif",
    };
    for (const char* pszName : kFixtures) {
        const std::string gif = pictures_test::ReadFixture(pszName);
        ASSERT_FALSE(gif.empty()) << pszName;
        const std::string canonical = Canonical(gif);
        ASSERT_FALSE(canonical.empty()) << pszName << " is not proven";
        EXPECT_LE(canonical.size(), gif.size() + 8) << pszName;
        const std::string pixels = Pixels(gif);
        EXPECT_FALSE(pixels.empty()) << pszName;
        EXPECT_EQ(Pixels(canonical), pixels) << pszName;
        EXPECT_EQ(Canonical(canonical), canonical) << pszName << ": written again, the same bytes";
    }
}

}  // namespace

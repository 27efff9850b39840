// The compact form of strokes in a library: its bytes pinned, the round
// trip exact in every step, and every damaged form refused, never read past
// its end.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/stroke_codec.h"
#include "pictures/stroke_json.h"
#include "tests/pictures/guarded_bytes.h"

namespace {

using pictures::CharStrokes;
using pictures::DecodeStrokes;
using pictures::EncodeStrokes;
using pictures::StrokeRefusal;
using pictures_test::GuardedBytes;
using Bytes = std::vector<std::uint8_t>;

StrokeRefusal DecodeGuarded(const Bytes& bytes, CharStrokes* pStrokes)
{
    const GuardedBytes guarded(bytes.data(), bytes.size());
    return DecodeStrokes(guarded.Data(), guarded.Size(), pStrokes);
}

CharStrokes Read(const std::string& text)
{
    CharStrokes strokes;
    EXPECT_EQ(StrokeRefusal::None, pictures::ReadStrokeJson(text.data(), text.size(), &strokes)) << text;
    return strokes;
}

// One stroke: M 1 2 L 3 -4 Z, its median (1, 2) (5, 6), the radical 0.
const Bytes kSmall = {
    1, 0,           // format, whole units
    1,              // strokes
    3, 0x10, 0x04,  // commands: M L, Z
    2, 4, 4, 11,    // (1, 2), (+2, -6)
    2, 3, 12, 8, 8, // median: (-2, +6), (+4, +4)
    1, 0,           // radical stroke 0
};
const char kSmallText[] =
    "{\"strokes\": [\"M 1 2 L 3 -4 Z\"], \"medians\": [[[1, 2], [5, 6]]], \"radStrokes\": [0]}";

TEST(StrokeCodec, SpellsTheFormatItDocuments)
{
    EXPECT_EQ(kSmall, EncodeStrokes(Read(kSmallText)));
    CharStrokes strokes;
    ASSERT_EQ(StrokeRefusal::None, DecodeGuarded(kSmall, &strokes));
    EXPECT_TRUE(strokes == Read(kSmallText));
    EXPECT_EQ(1, pictures::kStrokeCodecFormat);
}

TEST(StrokeCodec, KeepsEveryStepExactly)
{
    // the file, the step byte it is coded with
    struct Case {
        std::string text;
        std::uint8_t nStep;
    };
    const Case cases[] = {
        {kSmallText, 0},
        {"{\"strokes\": [\"M -64.5 1 Q 2 3 4 5 Z\", \"M 0 0 C 1 2 3 4 5 6 L 7 8 Z M 9 9 L 8 8 Z\"], \"medians\": "
         "[[[1, 2]], [[3, 4], [2047, -1024]]]}",
         1},
        {"{\"strokes\": [\"M 1 2 Z\"], \"medians\": [[[326.44444444444446, 0.25]]]}", 4},
        {"{\"strokes\": [\"M 2047 -1024 L -1024 2047 L 2047 -1024 Z\"], \"medians\": [[[0.125, -1024]]]}", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CharStrokes strokes = Read(c.text);
        const Bytes bytes = EncodeStrokes(strokes);
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(c.nStep, bytes[1]);
        CharStrokes decoded;
        ASSERT_EQ(StrokeRefusal::None, DecodeGuarded(bytes, &decoded));
        EXPECT_TRUE(decoded == strokes);
        EXPECT_EQ(bytes, EncodeStrokes(decoded));
    }
}

TEST(StrokeCodec, RefusesEveryShorterForm)
{
    const CharStrokes strokes =
        Read("{\"strokes\": [\"M 1 2 Q 300 4 5 600 C 7 8 9 10 11 12 Z\", \"M 5 6 L 7 8 Z\"], \"medians\": [[[1, 2], "
             "[3, 4]], [[5, 6]]], \"radStrokes\": [1]}");
    const Bytes bytes = EncodeStrokes(strokes);
    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        CharStrokes decoded;
        EXPECT_NE(StrokeRefusal::None, DecodeGuarded(Bytes(bytes.begin(), bytes.begin() + n), &decoded));
        EXPECT_TRUE(decoded.strokes.empty());
    }
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// A stroke M (1, 2) Z with the median (1, 2), as coded after the first.
const Bytes kStroke = {2, 0x40, 0, 0, 1, 0, 0};

TEST(StrokeCodec, RefusesDamagedForms)
{
    // the bytes, the refusal
    struct Case {
        Bytes bytes;
        StrokeRefusal expected;
    };
    const Bytes kStart = {1, 0, 1, 2, 0x40, 2, 4, 1, 0, 0};  // one stroke M (1, 2) Z, median (1, 2)
    Bytes many = {1, 0, 65, 2, 0x40, 2, 4, 1, 0, 0};
    for (int i = 1; i < 65; ++i)
        many.insert(many.end(), kStroke.begin(), kStroke.end());
    many.push_back(0);
    Bytes longOutline = {1, 0, 1, 0x81, 0x04};  // 513 commands
    longOutline.insert(longOutline.end(), 257, 0x11);
    Bytes longMedian = {1, 0, 1, 2, 0x40, 2, 4, 0x81, 0x01};  // 129 points
    longMedian.insert(longMedian.end(), 129 * 2, 0);
    longMedian.push_back(0);
    const Case cases[] = {
        {{}, StrokeRefusal::Empty},
        {Concat({kStart, {0}}), StrokeRefusal::None},
        {Concat({{2}, Bytes(kStart.begin() + 1, kStart.end()), {0}}), StrokeRefusal::Malformed},
        {Concat({{1, 5}, Bytes(kStart.begin() + 2, kStart.end()), {0}}), StrokeRefusal::Malformed},
        {Concat({kStart, {0, 0}}), StrokeRefusal::Malformed},
        {{1, 0, 0, 0}, StrokeRefusal::Empty},
        {many, StrokeRefusal::TooManyStrokes},
        {{1, 0, 0x80, 0x00, 2, 0x40, 2, 4, 1, 0, 0, 0}, StrokeRefusal::Malformed},  // an overlong varint
        {{1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F}, StrokeRefusal::Malformed},           // beyond 32 bits
        {{1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, StrokeRefusal::TooManyStrokes},
        {{1, 0, 1, 0, 1, 0, 0, 0}, StrokeRefusal::BadPath},  // no commands
        {longOutline, StrokeRefusal::TooManyCommands},
        {{1, 0, 1, 2, 0x45, 2, 4, 1, 0, 0, 0}, StrokeRefusal::BadPath},        // a kind beyond Close
        {{1, 0, 1, 1, 0x40, 2, 4, 1, 0, 0, 0}, StrokeRefusal::BadPath},        // a kind beyond the count
        {{1, 0, 1, 2, 0x41, 2, 4, 1, 0, 0, 0}, StrokeRefusal::BadPath},        // L first
        {{1, 0, 1, 3, 0x00, 0x04, 2, 4, 2, 4, 1, 0, 0, 0}, StrokeRefusal::BadPath},  // M M Z
        {{1, 0, 1, 2, 0x40, 2, 4, 0, 0}, StrokeRefusal::MediansMismatch},
        {longMedian, StrokeRefusal::TooManyPoints},
        {{1, 0, 1, 2, 0x40, 0x80, 0x20, 4, 1, 0, 0, 0}, StrokeRefusal::CoordinateOutOfRange},  // x 2048
        {{1, 0, 1, 2, 0x40, 0x9E, 0x1F, 4, 1, 0, 0, 0}, StrokeRefusal::None},                  // x 2047
        {{1, 0, 1, 2, 0x40, 0xFF, 0x0F, 4, 1, 0, 0, 0}, StrokeRefusal::None},                  // x -1024
        {{1, 0, 1, 2, 0x40, 0x81, 0x10, 4, 1, 0, 0, 0}, StrokeRefusal::CoordinateOutOfRange},  // x -1025
        {{1, 4, 1, 2, 0x40, 0x80, 0x80, 0x04, 4, 1, 0, 0, 0}, StrokeRefusal::CoordinateOutOfRange},  // 2048 in 16ths
        {{1, 4, 1, 2, 0x40, 0xE0, 0xFF, 0x03, 4, 1, 0, 0, 0}, StrokeRefusal::None},  // 2047 in 16ths
        {{1, 0, 1, 2, 0x40, 2, 4, 1, 0xFE, 0xFF, 0xFF, 0xFF, 0x0F, 0, 0}, StrokeRefusal::CoordinateOutOfRange},
        {Concat({kStart, {1, 1}}), StrokeRefusal::BadRadical},
        {Concat({kStart, {65}}), StrokeRefusal::TooManyStrokes},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        SCOPED_TRACE(i);
        CharStrokes strokes;
        EXPECT_EQ(cases[i].expected, DecodeGuarded(cases[i].bytes, &strokes));
        EXPECT_EQ(cases[i].expected == StrokeRefusal::None, !strokes.strokes.empty());
    }
}

}  // namespace

// Stroke files as the builder reads them: the data's format accepted in its
// spellings, every bound and shape fault refused with its reason, and the
// canonical spelling written back.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "pictures/stroke_json.h"
#include "tests/pictures/guarded_bytes.h"

namespace {

using pictures::CharStrokes;
using pictures::OutlineCommand;
using pictures::ReadStrokeJson;
using pictures::StrokeRefusal;
using pictures::WriteStrokeJson;
using pictures_test::GuardedBytes;

// The reader over a copy that ends at a no-access page.
StrokeRefusal ReadGuarded(const std::string& text, CharStrokes* pStrokes)
{
    const GuardedBytes guarded(text);
    return ReadStrokeJson(guarded.Data(), guarded.Size(), pStrokes);
}

std::string Repeat(const std::string& part, size_t nCount, const std::string& separator)
{
    std::string text;
    for (size_t i = 0; i < nCount; ++i)
        text += (i == 0 ? "" : separator) + part;
    return text;
}

// A file of nStrokes strokes of this path and median.
std::string File(size_t nStrokes, const std::string& path, const std::string& median, const std::string& extra = "")
{
    return "{\"strokes\": [" + Repeat("\"" + path + "\"", nStrokes, ", ") + "], \"medians\": [" +
           Repeat(median, nStrokes, ", ") + "]" + extra + "}";
}

const std::string kGoodPath = "M 1 2 L 3 4 Z";
const std::string kGoodMedian = "[[1, 2]]";

TEST(StrokeJson, ReadsTheDataFormatWithEveryCommand)
{
    const std::string text =
        "{\"strokes\": [\"M 440 788 Q 497 731 535 718 C 10 -20 30.5 40 -64.5 1023 L 5 6 Z\", \"M 1 2 L 3 4 Z M 7 8 L 9 "
        "10 Z\"], \"medians\": [[[428, 824], [503.25, 781]], [[1, 2], [3, 4], [5, 6]]], \"radStrokes\": [1]}";
    CharStrokes strokes;
    ASSERT_EQ(StrokeRefusal::None, ReadGuarded(text, &strokes));
    ASSERT_EQ(2u, strokes.strokes.size());
    const auto& outline = strokes.strokes[0].outline;
    ASSERT_EQ(5u, outline.size());
    EXPECT_EQ(OutlineCommand::Move, outline[0].kind);
    EXPECT_EQ(440.0f, outline[0].p[0].x);
    EXPECT_EQ(788.0f, outline[0].p[0].y);
    EXPECT_EQ(OutlineCommand::Quad, outline[1].kind);
    EXPECT_EQ(497.0f, outline[1].p[0].x);
    EXPECT_EQ(718.0f, outline[1].p[1].y);
    EXPECT_EQ(OutlineCommand::Cubic, outline[2].kind);
    EXPECT_EQ(-20.0f, outline[2].p[0].y);
    EXPECT_EQ(30.5f, outline[2].p[1].x);
    EXPECT_EQ(-64.5f, outline[2].p[2].x);
    EXPECT_EQ(1023.0f, outline[2].p[2].y);
    EXPECT_EQ(OutlineCommand::Line, outline[3].kind);
    EXPECT_EQ(OutlineCommand::Close, outline[4].kind);
    EXPECT_EQ(6u, strokes.strokes[1].outline.size());
    ASSERT_EQ(2u, strokes.strokes[0].median.size());
    EXPECT_EQ(503.25f, strokes.strokes[0].median[1].x);
    EXPECT_EQ(3u, strokes.strokes[1].median.size());
    EXPECT_EQ(std::vector<std::uint16_t>{1}, strokes.radicalStrokes);
}

// Spellings that JSON and the data allow, each read to one median point.
TEST(StrokeJson, ReadsNumbersToTheNearestSixteenth)
{
    // spelling of x, the x kept
    struct Case {
        const char* pszNumber;
        float expected;
    };
    const Case cases[] = {
        {"0", 0.0f},
        {"-0", 0.0f},
        {"7", 7.0f},
        {"-64.5", -64.5f},
        {"326.44444444444446", 326.4375f},
        {"509.8888888888889", 509.875f},
        {"0.03", 0.0f},
        {"0.04", 0.0625f},
        {"-0.01", 0.0f},
        {"1e2", 100.0f},
        {"2.5E+1", 25.0f},
        {"12345e-2", 123.4375f},
        {"2047", 2047.0f},
        {"-1024", -1024.0f},
        {"0.0000000000000000000000001", 0.0f},
        {"10000000000000000000000e-20", 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszNumber);
        CharStrokes strokes;
        ASSERT_EQ(StrokeRefusal::None,
                  ReadGuarded(File(1, kGoodPath, std::string("[[") + c.pszNumber + ", 5]]"), &strokes));
        EXPECT_EQ(c.expected, strokes.strokes[0].median[0].x);
        EXPECT_EQ(std::signbit(c.expected), std::signbit(strokes.strokes[0].median[0].x));  // never -0
    }
}

TEST(StrokeJson, PassesOverOtherFieldsAndSpacing)
{
    const std::string texts[] = {
        "\xEF\xBB\xBF" + File(1, kGoodPath, kGoodMedian),
        " \r\n\t{ \"medians\" : [ [ [ 1 , 2 ] ] ] , \"strokes\" : [ \"  M1,2 L 3 4Z \" ] }\n",
        File(1, kGoodPath, kGoodMedian, ", \"character\": \"\\u6C38\\n\", \"x\": {\"a\": [1, -2.5e3, true, false, "
                                        "null, {}, []], \"b\": {\"c\": [[[[\"\\\"]\"]]]]}}"),
        File(1, kGoodPath, kGoodMedian, ", \"radStrokes\": []"),
        // Fifteen levels of a field nested in the file's object: sixteen in all.
        File(1, kGoodPath, kGoodMedian, ", \"deep\": " + std::string(15, '[') + std::string(15, ']')),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        CharStrokes strokes;
        ASSERT_EQ(StrokeRefusal::None, ReadGuarded(text, &strokes));
        ASSERT_EQ(1u, strokes.strokes.size());
        EXPECT_EQ(3u, strokes.strokes[0].outline.size());
        EXPECT_EQ(4.0f, strokes.strokes[0].outline[1].p[0].y);
        EXPECT_EQ(2.0f, strokes.strokes[0].median[0].y);
    }
}

TEST(StrokeJson, RefusesWhatBreaksTheFormatOrItsBounds)
{
    // the file, the refusal
    struct Case {
        std::string text;
        StrokeRefusal expected;
    };
    const std::string kBig = std::string(pictures::kMaxStrokeJsonBytes, ' ');
    const Case cases[] = {
        {"", StrokeRefusal::Empty},
        {"{\"strokes\": [], \"medians\": []}", StrokeRefusal::Empty},
        {File(1, kGoodPath, kGoodMedian) + kBig, StrokeRefusal::TooManyBytes},
        {"{\"medians\": [[[1, 2]]]}", StrokeRefusal::MissingField},
        {"{\"strokes\": [\"M 1 2 Z\"]}", StrokeRefusal::MissingField},
        {"{}", StrokeRefusal::MissingField},
        {"   ", StrokeRefusal::Malformed},
        {"[]", StrokeRefusal::Malformed},
        {"{", StrokeRefusal::Malformed},
        {"{\"strokes\": [\"M 1 2 Z\"], \"medians\": [[[1, 2]]]", StrokeRefusal::Malformed},
        {File(1, kGoodPath, kGoodMedian) + " x", StrokeRefusal::Malformed},
        {File(1, kGoodPath, kGoodMedian) + "{}", StrokeRefusal::Malformed},
        {"{\"strokes\": [\"M 1 2 Z\",], \"medians\": [[[1, 2]]]}", StrokeRefusal::Malformed},
        {File(1, kGoodPath, kGoodMedian, ", \"strokes\": [\"M 1 2 Z\"]"), StrokeRefusal::Malformed},
        {File(1, kGoodPath, kGoodMedian, ", \"deep\": " + std::string(16, '[') + std::string(16, ']')),
         StrokeRefusal::Malformed},
        {File(1, kGoodPath, kGoodMedian, ", \"deep\": " + std::string(100000, '[')), StrokeRefusal::Malformed},
        {File(1, kGoodPath, kGoodMedian, ", \"x\": \"a\tb\""), StrokeRefusal::Malformed},
        {File(1, kGoodPath, kGoodMedian, ", \"x\": \"\\q\""), StrokeRefusal::Malformed},
        {File(1, kGoodPath, kGoodMedian, ", \"x\": \"\\u12"), StrokeRefusal::Malformed},
        {File(1, kGoodPath, kGoodMedian, ", \"x\": tru"), StrokeRefusal::Malformed},
        {File(1, kGoodPath, kGoodMedian, ", \"x\": {\"a\" 1}"), StrokeRefusal::Malformed},
        {File(1, kGoodPath, "[[1, 2, 3]]"), StrokeRefusal::Malformed},
        {File(1, kGoodPath, "[[1]]"), StrokeRefusal::Malformed},
        {File(1, kGoodPath, "[[\"1\", 2]]"), StrokeRefusal::Malformed},
        {File(1, kGoodPath, "[[01, 2]]"), StrokeRefusal::Malformed},
        {File(1, kGoodPath, "[[1., 2]]"), StrokeRefusal::Malformed},
        {File(1, kGoodPath, "[[.5, 2]]"), StrokeRefusal::Malformed},
        {File(1, kGoodPath, "[[+1, 2]]"), StrokeRefusal::Malformed},
        {File(1, kGoodPath, "[[1e, 2]]"), StrokeRefusal::Malformed},
        {File(1, kGoodPath, "[[1e1000, 2]]"), StrokeRefusal::Malformed},
        {File(1, kGoodPath, "[[" + std::string(33, '1') + ", 2]]"), StrokeRefusal::Malformed},
        {File(1, kGoodPath, "[1, 2]"), StrokeRefusal::Malformed},
        {"{\"strokes\": [1], \"medians\": [[[1, 2]]]}", StrokeRefusal::Malformed},
        {File(65, kGoodPath, kGoodMedian), StrokeRefusal::TooManyStrokes},
        {"{\"strokes\": [\"M 1 2 Z\"], \"medians\": [" + Repeat(kGoodMedian, 65, ", ") + "]}",
         StrokeRefusal::TooManyStrokes},
        {File(1, kGoodPath, kGoodMedian, ", \"radStrokes\": [" + Repeat("0", 65, ", ") + "]"),
         StrokeRefusal::TooManyStrokes},
        {File(1, "M 1 2 " + Repeat("L 3 4", 511, " ") + " Z", kGoodMedian), StrokeRefusal::TooManyCommands},
        {File(1, kGoodPath, "[" + Repeat("[1, 2]", 129, ", ") + "]"), StrokeRefusal::TooManyPoints},
        {File(1, "M 2048 2 Z", kGoodMedian), StrokeRefusal::CoordinateOutOfRange},
        {File(1, "M 1 -1025 Z", kGoodMedian), StrokeRefusal::CoordinateOutOfRange},
        {File(1, "M 1 2047.04 Z", kGoodMedian), StrokeRefusal::CoordinateOutOfRange},
        {File(1, "M 1 1e30 Z", kGoodMedian), StrokeRefusal::CoordinateOutOfRange},
        {File(1, kGoodPath, "[[1, -1e300]]"), StrokeRefusal::CoordinateOutOfRange},
        {File(1, "", kGoodMedian), StrokeRefusal::BadPath},
        {File(1, "   ", kGoodMedian), StrokeRefusal::BadPath},
        {File(1, "m 1 2 l 3 4 z", kGoodMedian), StrokeRefusal::BadPath},
        {File(1, "L 1 2 Z", kGoodMedian), StrokeRefusal::BadPath},
        {File(1, "M 1 2 M 3 4 Z", kGoodMedian), StrokeRefusal::BadPath},
        {File(1, "M 1 2 Z L 3 4", kGoodMedian), StrokeRefusal::BadPath},
        {File(1, "M 1 2 Z Z", kGoodMedian), StrokeRefusal::BadPath},
        {File(1, "M 1", kGoodMedian), StrokeRefusal::BadPath},
        {File(1, "M 1 2 Q 3 4 Z", kGoodMedian), StrokeRefusal::BadPath},
        {File(1, "M 1 2 H 3 Z", kGoodMedian), StrokeRefusal::BadPath},
        {File(1, "M 1 2 L 3 4 5 6 Z", kGoodMedian), StrokeRefusal::BadPath},
        {File(1, "M 1 2x L 3 4 Z", kGoodMedian), StrokeRefusal::BadPath},
        {File(1, "M 1 2 L 3 .4 Z", kGoodMedian), StrokeRefusal::BadPath},
        {File(1, "M 1 2\\u0020Z", kGoodMedian), StrokeRefusal::BadPath},
        {"{\"strokes\": [\"M 1 2 Z\", \"M 1 2 Z\"], \"medians\": [[[1, 2]]]}", StrokeRefusal::MediansMismatch},
        {"{\"strokes\": [\"M 1 2 Z\"], \"medians\": []}", StrokeRefusal::MediansMismatch},
        {File(1, kGoodPath, "[]"), StrokeRefusal::MediansMismatch},
        {File(1, kGoodPath, kGoodMedian, ", \"radStrokes\": [1]"), StrokeRefusal::BadRadical},
        {File(1, kGoodPath, kGoodMedian, ", \"radStrokes\": [-1]"), StrokeRefusal::BadRadical},
        {File(1, kGoodPath, kGoodMedian, ", \"radStrokes\": [0.5]"), StrokeRefusal::BadRadical},
        {File(1, kGoodPath, kGoodMedian, ", \"radStrokes\": [\"0\"]"), StrokeRefusal::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 200));
        CharStrokes strokes;
        strokes.strokes.resize(3);
        EXPECT_EQ(c.expected, ReadGuarded(c.text, &strokes));
        EXPECT_TRUE(strokes.strokes.empty() && strokes.radicalStrokes.empty());
    }
}

TEST(StrokeJson, RefusesEveryCutOffFile)
{
    const std::string text = File(2, "M 1 2 Q 3 4 5.5 6 C 7 8 9 10 11 12 Z", "[[1, 2], [3.25, -4]]",
                                  ", \"radStrokes\": [1], \"x\": {\"y\": [true, \"\\u00e9\"]}");
    CharStrokes strokes;
    ASSERT_EQ(StrokeRefusal::None, ReadGuarded(text, &strokes));
    for (size_t n = 0; n < text.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_NE(StrokeRefusal::None, ReadGuarded(text.substr(0, n), &strokes));
        EXPECT_TRUE(strokes.strokes.empty());
    }
}

TEST(StrokeJson, KeepsItsBoundsAtTheirLimits)
{
    // The same bounds met exactly are read.
    const std::string file = File(1, kGoodPath, kGoodMedian);
    const std::string texts[] = {
        file + std::string(pictures::kMaxStrokeJsonBytes - file.size(), ' '),
        File(64, kGoodPath, kGoodMedian),
        File(1, "M 1 2 " + Repeat("L 3 4", 510, " ") + " Z", kGoodMedian),
        File(1, kGoodPath, "[" + Repeat("[1, 2]", 128, ", ") + "]"),
        File(1, "M 2047 -1024 L 2047.03 -1024.03 Z", kGoodMedian),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 200));
        CharStrokes strokes;
        EXPECT_EQ(StrokeRefusal::None, ReadGuarded(text, &strokes));
    }
    // The limits' values, as the format promises them.
    EXPECT_EQ(size_t{1048576}, pictures::kMaxStrokeJsonBytes);
    EXPECT_EQ(size_t{64}, pictures::kMaxStrokes);
    EXPECT_EQ(size_t{512}, pictures::kMaxOutlineCommands);
    EXPECT_EQ(size_t{128}, pictures::kMaxMedianPoints);
}

TEST(StrokeJson, WritesTheDataOwnSpelling)
{
    // As the data spells its files; read and written, the same bytes.
    const std::string texts[] = {
        "{\"strokes\": [\"M 440 788 Q 497 731 535 718 L 5 6 Z\", \"M 1 -2 C 3 4 5 6 7 8 Z\"], \"medians\": [[[428, "
        "824], [503, 781]], [[1, 2], [3, -4]]], \"radStrokes\": [0, 1]}",
        "{\"strokes\": [\"M -64.5 0.0625 L 2046.9375 -1024 Z\"], \"medians\": [[[326.4375, 0.5]]]}",
    };
    for (const std::string& text : texts) {
        CharStrokes strokes;
        ASSERT_EQ(StrokeRefusal::None, ReadGuarded(text, &strokes));
        EXPECT_EQ(text, WriteStrokeJson(strokes));
    }
    // What cannot be kept exactly is written as it was kept.
    CharStrokes strokes;
    ASSERT_EQ(StrokeRefusal::None,
              ReadGuarded("{\"strokes\": [\"M 1e1 2 Z\"], \"medians\": [[[326.44444444444446, 0.03]]]}", &strokes));
    const std::string written = WriteStrokeJson(strokes);
    EXPECT_EQ("{\"strokes\": [\"M 10 2 Z\"], \"medians\": [[[326.4375, 0]]]}", written);
    CharStrokes again;
    ASSERT_EQ(StrokeRefusal::None, ReadGuarded(written, &again));
    EXPECT_TRUE(again == strokes);
}

TEST(StrokeJson, NamesEveryRefusal)
{
    // the refusal, its text
    const std::pair<StrokeRefusal, std::string> texts[] = {
        {StrokeRefusal::Empty, "no strokes"},
        {StrokeRefusal::TooManyBytes, "too big"},
        {StrokeRefusal::Malformed, "not stroke data"},
        {StrokeRefusal::MissingField, "strokes or medians missing"},
        {StrokeRefusal::TooManyStrokes, "too many strokes"},
        {StrokeRefusal::TooManyCommands, "too many path commands"},
        {StrokeRefusal::TooManyPoints, "too many median points"},
        {StrokeRefusal::CoordinateOutOfRange, "coordinate out of range"},
        {StrokeRefusal::BadPath, "bad outline path"},
        {StrokeRefusal::MediansMismatch, "not one median a stroke"},
        {StrokeRefusal::BadRadical, "radical stroke not a stroke"},
    };
    for (const auto& text : texts)
        EXPECT_EQ(text.second, pictures::StrokeRefusalText(text.first));
}

}  // namespace

// Every character of the stroke data: read, coded, decoded and written back
// to the same strokes, and the coded form at most a third of the JSON.

#include <gtest/gtest.h>

#include <cstdio>

#include "pictures/stroke_codec.h"
#include "pictures/stroke_json.h"
#include "tests/pictures/stroke_data_files.h"

namespace {

using pictures::CharStrokes;
using pictures::StrokeRefusal;

// Whether the file spells a coordinate off the reader's steps: more than
// four decimals.
bool HasFinerCoordinate(const std::string& text)
{
    size_t nDecimals = 0;
    bool bFraction = false;
    for (char c : text) {
        if (c == '.') {
            bFraction = true;
            nDecimals = 0;
        } else if (bFraction && c >= '0' && c <= '9') {
            if (++nDecimals > 4)
                return true;
        } else {
            bFraction = false;
        }
    }
    return false;
}

TEST(StrokeData, EveryCharacterRoundTripsAndCodesToAThird)
{
    std::string why;
    const auto files = pictures_test::ReadStrokeDataFiles(&why);
    if (files.empty())
        GTEST_SKIP() << why;
    // The package's characters, as it is pinned (hanzi-writer-data 2.0.1).
    EXPECT_EQ(9574u, files.size());
    size_t nJsonBytes = 0;
    size_t nCodedBytes = 0;
    size_t nRespelled = 0;
    size_t nStrokes = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        CharStrokes strokes;
        ASSERT_EQ(StrokeRefusal::None, pictures::ReadStrokeJson(file.bytes.data(), file.bytes.size(), &strokes));
        nStrokes += strokes.strokes.size();
        const std::vector<std::uint8_t> coded = pictures::EncodeStrokes(strokes);
        CharStrokes decoded;
        ASSERT_EQ(StrokeRefusal::None, pictures::DecodeStrokes(coded.data(), coded.size(), &decoded));
        ASSERT_TRUE(decoded == strokes);
        const std::string written = pictures::WriteStrokeJson(strokes);
        CharStrokes reread;
        ASSERT_EQ(StrokeRefusal::None, pictures::ReadStrokeJson(written.data(), written.size(), &reread));
        ASSERT_TRUE(reread == strokes);
        // The canonical spelling is the data's own, but where the data is
        // finer than the steps.
        if (written != file.bytes) {
            EXPECT_TRUE(HasFinerCoordinate(file.bytes));
            ++nRespelled;
        }
        nJsonBytes += file.bytes.size();
        nCodedBytes += coded.size();
    }
    std::printf("%zu characters, %zu strokes: JSON %zu bytes, coded %zu bytes (%.1f%%); %zu files respelled\n",
                files.size(), nStrokes, nJsonBytes, nCodedBytes, 100.0 * nCodedBytes / nJsonBytes, nRespelled);
    EXPECT_LE(nCodedBytes * 3, nJsonBytes);
}

}  // namespace

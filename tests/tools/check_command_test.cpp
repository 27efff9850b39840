// lumbek-pictures check, run as a user runs it: every picture the plug-in
// will not show is named with its reason, and the exit code says whether
// all show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/support/gif_bytes.h"
#include "tests/support/paths.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/resource_entry.h"
#include "tests/tools/program_run.h"
#include "tools/picture_library/commands/library_builder.h"
#include "pictures/library_format.h"
#include "pictures/picture_check.h"

namespace {

using test_support::FixtureGif;
using test_support::ScratchFolder;
using tools_test::Lines;
using tools_test::RunPictureTool;

std::vector<unsigned char> BytesOf(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// One library with a picture of every kind, then its index replaced so
// that the search misses one character and some have no picture at all, and
// one picture's entry pointing past the file.
TEST(CheckCommand, NamesEveryPictureThatWillNotShow)
{
    ScratchFolder scratch;
    const std::wstring library = scratch.Path() + L"\\mirta.dll";
    const std::string good = FixtureGif(L"red_3x5");
    const std::string cut = FixtureGif(L"framed_600x300").substr(0, 200);
    const picture_library::Outcome written = picture_library::WriteLibrary(
        library, {
                     {L'A', L"", BytesOf(good)},
                     {L'B', L"", BytesOf(cut)},
                     {L'C', L"", BytesOf(test_support::MakeGif(30000, 30000, {{0, 0, 30000, 30000}}))},
                     {L'D', L"", BytesOf(test_support::MakeGifWithDamagedData(4, 4))},
                     {L'E', L"", BytesOf("")},
                     {L'F', L"", BytesOf(good)},
                     {L'G', L"", BytesOf(std::string("\x89PNG\r\n\x1A\n", 8))},
                 });
    ASSERT_TRUE(written.ok);
    // Three positions past the pictures, which have no resource; 'H' after
    // 'I' is out of order, and the search misses it.
    ASSERT_TRUE(test_support::SetLibraryResource(
        library, pictures::kCharIndexType, IDR_CHAR_INDEX, test_support::IndexBytes({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'I', 'H', 0x85, 0})));
    // F's entry declares a gigabyte: its data would lie outside the file.
    test_support::ResourceEntry entry;
    ASSERT_TRUE(test_support::ReadResourceEntry(library, pictures::kPictureType, pictures::PictureResourceId(5), &entry));
    entry.nSize = 0x40000000;
    ASSERT_TRUE(test_support::WriteResourceEntry(library, pictures::kPictureType, pictures::PictureResourceId(5), entry));

    const tools_test::ProgramRun run = RunPictureTool({L"check", library});
    EXPECT_EQ(run.nExitCode, 1u);
    EXPECT_EQ(run.err, L"");
    // position, code point, character, reason
    const std::vector<std::wstring> expected = {
        L"1\tU+0042\tB\tcut off before its end",
        L"2\tU+0043\tC\t" + pictures::DescribePictureRefusal(pictures::PictureRefusal::TooLarge),
        L"3\tU+0044\tD\tdamaged image data",
        // The loader gives no data for an empty resource: to the plug-in it is none.
        L"4\tU+0045\tE\tno picture resource: the picture folder's picture is shown",
        L"5\tU+0046\tF\tdamaged: its resource's entry or data lies outside the library's resources",
        L"6\tU+0047\tG\tnot a GIF or BMP picture",
        L"7\tU+0049\tI\tno picture resource: the picture folder's picture is shown",
        L"8\tU+0048\tH\tthe index search does not find it here (index out of order, or the character twice)",
        L"9\tU+0085\t?\tno picture resource: the picture folder's picture is shown",
        L"checked 10 pictures: 9 will not show",
    };
    EXPECT_EQ(Lines(run.out), expected);
}

// A picture whose language entry declares its data entry 2 GiB past the
// image: the resource tree is damaged there, and the plug-in shows no
// picture for it, not the picture folder's.
TEST(CheckCommand, NamesAPictureWhoseResourceEntryIsDamaged)
{
    ScratchFolder scratch;
    const std::wstring library = scratch.Path() + L"\\mirta.dll";
    const std::string good = FixtureGif(L"framed_40x20");
    ASSERT_TRUE(picture_library::WriteLibrary(library, {{L'A', L"", BytesOf(good)}, {L'B', L"", BytesOf(good)}}).ok);
    ASSERT_TRUE(test_support::MoveDataEntry(library, pictures::kPictureType, pictures::PictureResourceId(1), 0x7F000000));

    const tools_test::ProgramRun run = RunPictureTool({L"check", library});
    EXPECT_EQ(run.nExitCode, 1u);
    EXPECT_EQ(run.err, L"");
    const std::vector<std::wstring> expected = {
        L"1\tU+0042\tB\tdamaged: its resource's entry or data lies outside the library's resources",
        L"checked 2 pictures: 1 will not show",
    };
    EXPECT_EQ(Lines(run.out), expected);
}

// The last frame's codes (MakeGif's frames hold one pixel of codes each)
// replaced: code size 2 and one sub-block of two bytes.
std::string WithLastFrameCodes(std::string gif, const char (&subBlock)[3])
{
    const std::string codes("\x02\x02\x44\x01\x00", 5);
    return gif.replace(gif.rfind(codes), codes.size(), std::string("\x02\x02", 2) + subBlock[0] + subBlock[1] + '\0');
}

// Animations that the pane shows but would not play to their end: each is
// named with the frame it stops before. The system's decoder takes each of
// them, its first frame whole.
TEST(CheckCommand, NamesEveryAnimationThatWillNotPlayToItsEnd)
{
    using test_support::MakeGif;
    // Clear, two pixels, end: one pixel more than the 1 x 1 frame holds.
    const std::string damaged = WithLastFrameCodes(MakeGif(4, 4, {{0, 0, 1, 1}, {0, 0, 1, 1}}), "\x04\x0A");
    ScratchFolder scratch;
    const std::wstring library = scratch.Path() + L"\\mirta.dll";
    const picture_library::Outcome written = picture_library::WriteLibrary(
        library, {
                     {L'A', L"", BytesOf(FixtureGif(L"animated_40x20"))},
                     {L'B', L"", BytesOf(damaged)},
                 });
    ASSERT_TRUE(written.ok);
    const tools_test::ProgramRun run = RunPictureTool({L"check", library});
    EXPECT_EQ(run.nExitCode, 1u);
    EXPECT_EQ(run.err, L"");
    // position, code point, character, reason
    const std::vector<std::wstring> expected = {
        L"1\tU+0042\tB\twill not play to its end: the image data of frame 2 is damaged",
        L"checked 2 pictures: 1 will not show",
    };
    EXPECT_EQ(Lines(run.out), expected);

    // list shows each picture's frames and one play's length (then its
    // strokes: none).
    const tools_test::ProgramRun list = RunPictureTool({L"list", library});
    EXPECT_EQ(list.nExitCode, 0u);
    const std::vector<std::wstring> listed = Lines(list.out);
    ASSERT_EQ(listed.size(), 2u);
    // Three frames of 10 s each (tests/fixtures/make_fixture_gifs.py).
    EXPECT_EQ(listed[0],
              L"0\tU+0041\tA\t" + std::to_wstring(FixtureGif(L"animated_40x20").size()) + L"\t40x20\t3\t30000\t0");
    // No control extensions: each delay is 0, played as 100 ms.
    const size_t nPlayAt = listed[1].rfind(L'\t', listed[1].rfind(L'\t', listed[1].rfind(L'\t') - 1) - 1);
    EXPECT_EQ(listed[1].substr(nPlayAt), L"\t2\t200\t0");
}

TEST(CheckCommand, AllShowExitsZeroAndProgressGoesToStderrOnlyWhenAsked)
{
    ScratchFolder scratch;
    const std::wstring library = scratch.Path() + L"\\mirta.dll";
    ASSERT_TRUE(test_support::BuildPictureLibrary(
        library, {{L'A', L"red_3x5"}, {L'\u4E00', L"framed_40x20"}, {L'\uFF01', L"gray_6x3"}}));
    struct Case {
        std::vector<std::wstring> options;
        const wchar_t* pszLastProgress;  // what stderr ends with; null: stderr empty
    };
    // columns: options, end of the progress line
    const Case cases[] = {
        {{}, nullptr},
        {{L"--quiet"}, nullptr},
        {{L"--progress"}, L"\rdecoding pictures: 3 of 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        std::vector<std::wstring> arguments = {L"check"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(library);
        const tools_test::ProgramRun run = RunPictureTool(arguments);
        EXPECT_EQ(run.nExitCode, 0u);
        EXPECT_EQ(run.out, L"checked 3 pictures: all show\n");
        if (c.pszLastProgress == nullptr) {
            EXPECT_EQ(run.err, L"");
        } else {
            const size_t nLast = run.err.rfind(L'\r');
            ASSERT_NE(nLast, std::wstring::npos) << ::testing::PrintToString(run.err);
            EXPECT_EQ(run.err.rfind(c.pszLastProgress, nLast), nLast) << ::testing::PrintToString(run.err);
            EXPECT_EQ(run.err.back(), L'\n');
        }
    }
}

// A library that the system copies whole at every opening still shows
// every picture: check says so on stdout, exits 0 and warns on stderr.
TEST(CheckCommand, WarnsAboutLibrariesCopiedWholeAtEveryOpening)
{
    ScratchFolder scratch;
    const std::wstring built = scratch.Path() + L"\\mirta.dll";
    ASSERT_TRUE(test_support::BuildPictureLibrary(built, {{L'A', L"red_3x5"}, {L'B', L"cyan_4x8"}}));
    const std::wstring linked = test_support::ProgramFolder() + L"\\old_layout_library.dll";
    const std::wstring sectors = scratch.Path() + L"\\sectors.dll";
    ASSERT_TRUE(picture_library::WriteLibrary(sectors,
                                              {{L'A', L"", BytesOf(FixtureGif(L"red_3x5"))},
                                               {L'B', L"", BytesOf(FixtureGif(L"cyan_4x8"))}},
                                              picture_library::kSectorFileAlignment)
                    .ok);
    struct Case {
        const char* name;
        std::wstring library;
        bool bWarned;
    };
    // columns: name, library, whether stderr holds the warning
    const Case cases[] = {
        {"built page-aligned", built, false},
        {"linked with 512-byte file alignment", linked, true},
        {"written with 512-byte file alignment", sectors, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tools_test::ProgramRun run = RunPictureTool({L"check", c.library});
        EXPECT_EQ(run.nExitCode, 0u);
        EXPECT_EQ(run.out, L"checked 2 pictures: all show\n");
        const std::wstring warning = L"lumbek-pictures: warning: old layout: " + c.library +
                                     L" is copied whole into memory at every opening of the dialog; build it again";
        EXPECT_EQ(run.err.rfind(warning, 0) == 0, c.bWarned) << ::testing::PrintToString(run.err);
        EXPECT_EQ(Lines(run.err).size(), c.bWarned ? 1u : 0u);
    }
}

}  // namespace

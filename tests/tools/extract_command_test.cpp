// lumbek-pictures extract, run as a user runs it: the pictures come back
// out byte for byte, building from them gives the same library, and nothing
// is overwritten or left half written.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/paths.h"
#include "tests/support/picture_fixtures.h"
#include "tests/tools/program_run.h"
#include "tools/picture_library/commands/library_builder.h"

namespace {

using test_support::FixtureGif;
using test_support::ScratchFolder;
using tools_test::Exists;
using tools_test::Lines;
using tools_test::RunPictureTool;

struct Source {
    const wchar_t* pszFile;  // in the input folder
    const wchar_t* pszFixture;
    const wchar_t* pszExtracted;  // the file extract writes for it
};
// columns: input file name, fixture GIF, extracted file name
const Source kSources[] = {
    {L"A.gif", L"red_3x5", L"U+0041.gif"},
    {L"\u6C38.gif", L"framed_40x20", L"U+6C38.gif"},
    {L"U+FF01.gif", L"blue_9x9", L"U+FF01.gif"},
    {L"\u4E00.gif", L"green_7x4", L"U+4E00.gif"},
};

// A library built by the program from kSources, in scratch.
std::wstring BuildSourceLibrary(const ScratchFolder& scratch)
{
    const std::wstring input = scratch.MakeFolder(L"input");
    for (const Source& source : kSources) {
        if (!test_support::WriteFileBytes(input + L"\\" + source.pszFile, FixtureGif(source.pszFixture)))
            return L"";
    }
    const std::wstring library = scratch.Path() + L"\\library.dll";
    return RunPictureTool({L"build", library, input}).nExitCode == 0 ? library : L"";
}

// Flat or one folder a block of 256 code points: build takes either back
// and gives the same library, byte for byte.
TEST(ExtractCommand, PicturesComeBackAndBuildTheSameLibraryAgain)
{
    struct Layout {
        const char* name;
        std::vector<std::wstring> options;
        bool bByBlock;
    };
    // columns: name, extract's options, files in block folders
    const Layout layouts[] = {
        {"flat", {}, false},
        {"by block", {L"--by-block"}, true},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        ScratchFolder scratch;
        const std::wstring library = BuildSourceLibrary(scratch);
        ASSERT_FALSE(library.empty());
        const std::wstring folder = scratch.Path() + L"\\extracted";  // made by extract

        std::vector<std::wstring> arguments = {L"extract"};
        arguments.insert(arguments.end(), layout.options.begin(), layout.options.end());
        arguments.insert(arguments.end(), {library, folder});
        const tools_test::ProgramRun extracted = RunPictureTool(arguments);
        EXPECT_EQ(extracted.nExitCode, 0u) << std::string(extracted.err.begin(), extracted.err.end());
        EXPECT_EQ(Lines(extracted.out), std::vector<std::wstring>{L"extracted 4 pictures to " + folder});
        for (const Source& source : kSources) {
            // U+6C38.gif in U+6Cxx.
            const std::wstring name = source.pszExtracted;
            const std::wstring block = layout.bByBlock ? name.substr(0, 4) + L"xx\\" : L"";
            EXPECT_EQ(test_support::ReadFileBytes(folder + L"\\" + block + name), FixtureGif(source.pszFixture))
                << std::string(name.begin(), name.end());
            EXPECT_EQ(Exists(folder + L"\\" + name), !layout.bByBlock);
        }

        const std::wstring rebuilt = scratch.Path() + L"\\rebuilt.dll";
        ASSERT_EQ(RunPictureTool({L"build", rebuilt, folder}).nExitCode, 0u);
        const tools_test::ProgramRun before = RunPictureTool({L"list", library});
        const tools_test::ProgramRun after = RunPictureTool({L"list", rebuilt});
        EXPECT_EQ(Lines(before.out).size(), 4u);
        EXPECT_EQ(after.out, before.out);
        EXPECT_EQ(test_support::ReadFileBytes(rebuilt), test_support::ReadFileBytes(library))
            << "the same pictures give the same library, byte for byte";
    }
}

TEST(ExtractCommand, RefusesBeforeWritingAnything)
{
    ScratchFolder scratch;
    const std::wstring library = BuildSourceLibrary(scratch);
    ASSERT_FALSE(library.empty());
    const std::wstring notALibrary = scratch.Path() + L"\\text.dll";
    ASSERT_TRUE(test_support::WriteFileBytes(notALibrary, "not a library"));
    const std::wstring aFile = scratch.Path() + L"\\a-file";
    ASSERT_TRUE(test_support::WriteFileBytes(aFile, "x"));

    struct Case {
        const char* name;
        std::wstring library;
        std::wstring folder;
        const wchar_t* pszExisting;  // a file put in the folder first, or nullptr
        DWORD nExitCode;
        std::wstring named;  // in stderr
    };
    // columns: name, library, folder, a file already there, exit code, what the message names
    const Case cases[] = {
        {"existing_picture_file", library, scratch.Path() + L"\\one", L"U+6C38.gif", 1, L"U+6C38.gif"},
        {"folder_is_a_file", library, aFile, nullptr, 1, aFile},
        {"not_a_library", notALibrary, scratch.Path() + L"\\two", nullptr, 1, notALibrary},
        {"no_folder_given", library, L"", nullptr, 2, L"usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::wstring> arguments = {L"extract", c.library};
        if (!c.folder.empty())
            arguments.push_back(c.folder);
        if (c.pszExisting != nullptr) {
            CreateDirectoryW(c.folder.c_str(), nullptr);
            ASSERT_TRUE(test_support::WriteFileBytes(c.folder + L"\\" + c.pszExisting, "kept"));
        }
        const tools_test::ProgramRun run = RunPictureTool(arguments);
        EXPECT_EQ(run.nExitCode, c.nExitCode);
        EXPECT_NE(run.err.find(c.named), std::wstring::npos) << std::string(run.err.begin(), run.err.end());
        EXPECT_TRUE(run.out.empty());
        if (c.pszExisting != nullptr) {
            EXPECT_EQ(test_support::ReadFileBytes(c.folder + L"\\" + c.pszExisting), "kept");
            for (const Source& source : kSources) {
                if (std::wstring(source.pszExtracted) != c.pszExisting) {
                    EXPECT_FALSE(Exists(c.folder + L"\\" + source.pszExtracted)) << "written before refusing";
                }
            }
        }
    }
}

// A position whose picture is empty gives no file: an empty file would
// build into a library with an empty picture, which the builder refuses.
TEST(ExtractCommand, EmptyPictureIsSkippedNotWrittenEmpty)
{
    ScratchFolder scratch;
    const std::wstring library = scratch.Path() + L"\\library.dll";
    const std::string green = FixtureGif(L"green_7x4");
    ASSERT_TRUE(picture_library::WriteLibrary(library, {{L'A', L"", {}},
                                                         {L'B', L"", std::vector<unsigned char>(green.begin(), green.end())}})
                    .ok);
    const std::wstring folder = scratch.Path() + L"\\extracted";
    const tools_test::ProgramRun run = RunPictureTool({L"extract", library, folder});
    EXPECT_EQ(run.nExitCode, 0u) << std::string(run.err.begin(), run.err.end());
    EXPECT_EQ(Lines(run.out), std::vector<std::wstring>{L"extracted 1 pictures to " + folder +
                                                        L"; 1 positions without a picture skipped"});
    EXPECT_FALSE(Exists(folder + L"\\U+0041.gif"));
    EXPECT_EQ(test_support::ReadFileBytes(folder + L"\\U+0042.gif"), green);
}

// A write that fails part way takes back what the run wrote: the block
// folder U+6Cxx is a file already, so it cannot be made after U+00xx and
// U+4Exx were, and nothing is written.
TEST(ExtractCommand, FailedWriteLeavesNothingBehind)
{
    ScratchFolder scratch;
    const std::wstring library = BuildSourceLibrary(scratch);
    ASSERT_FALSE(library.empty());
    const std::wstring folder = scratch.MakeFolder(L"extracted");
    ASSERT_TRUE(test_support::WriteFileBytes(folder + L"\\U+6Cxx", "in the way"));
    const tools_test::ProgramRun run = RunPictureTool({L"extract", L"--by-block", library, folder});
    EXPECT_EQ(run.nExitCode, 1u);
    EXPECT_NE(run.err.find(L"U+6Cxx: in the way, not a folder"), std::wstring::npos)
        << std::string(run.err.begin(), run.err.end());
    EXPECT_EQ(run.out, L"");
    const wchar_t* const kNotLeft[] = {L"U+00xx\\U+0041.gif", L"U+4Exx\\U+4E00.gif", L"U+00xx", L"U+4Exx",
                                       L"U+FFxx"};
    for (const wchar_t* pszLeft : kNotLeft)
        EXPECT_FALSE(Exists(folder + L"\\" + pszLeft)) << ::testing::PrintToString(std::wstring(pszLeft));
    EXPECT_EQ(test_support::ReadFileBytes(folder + L"\\U+6Cxx"), "in the way");
}

// A folder that holds an earlier extract gets one line, not one a picture:
// how many, the first names, and what to do.
TEST(ExtractCommand, FilesThatExistAlreadyAreOneLine)
{
    ScratchFolder scratch;
    const std::wstring library = BuildSourceLibrary(scratch);
    ASSERT_FALSE(library.empty());
    const std::wstring folder = scratch.Path() + L"\\extracted";
    ASSERT_EQ(RunPictureTool({L"extract", library, folder}).nExitCode, 0u);
    const tools_test::ProgramRun again = RunPictureTool({L"extract", library, folder});
    EXPECT_EQ(again.nExitCode, 1u);
    EXPECT_EQ(again.out, L"");
    EXPECT_EQ(again.err, L"lumbek-pictures: files exist already in " + folder +
                             L": 4 of the pictures' files (U+0041.gif, U+4E00.gif, U+6C38.gif, ...); nothing is "
                             L"overwritten: extract into a new or empty folder\n");
}

TEST(ExtractCommand, ProgressGoesToStderrOnlyWhenAsked)
{
    ScratchFolder scratch;
    const std::wstring library = BuildSourceLibrary(scratch);
    ASSERT_FALSE(library.empty());
    // Not a console here: nothing without --progress.
    const tools_test::ProgramRun plain = RunPictureTool({L"extract", library, scratch.Path() + L"\\plain"});
    EXPECT_EQ(plain.nExitCode, 0u);
    EXPECT_EQ(plain.err, L"");
    const tools_test::ProgramRun shown =
        RunPictureTool({L"extract", L"--progress", library, scratch.Path() + L"\\shown"});
    EXPECT_EQ(shown.nExitCode, 0u);
    EXPECT_EQ(shown.out, plain.out.substr(0, plain.out.rfind(L"plain")) + L"shown\n");
    const size_t nLast = shown.err.rfind(L'\r');
    ASSERT_NE(nLast, std::wstring::npos) << ::testing::PrintToString(shown.err);
    EXPECT_EQ(shown.err.rfind(L"\rextracting pictures: 4 of 4", nLast), nLast) << ::testing::PrintToString(shown.err);
    EXPECT_EQ(shown.err.back(), L'\n');
}

// Long work shows, while it lasts, the rate it goes at now and the time
// left at that rate; the last state, the work done, shows no time left.
// Wine takes about a millisecond a file, so 3,000 files give states on the
// way (every 200 ms).
TEST(ExtractCommand, ProgressShowsTheRateAndTheTimeLeft)
{
    ScratchFolder scratch;
    const std::wstring library = scratch.Path() + L"\\many.dll";
    const std::string gif = FixtureGif(L"red_3x5");
    std::vector<picture_library::PictureFile> pictures;
    for (wchar_t ch = 0x4E00; ch < 0x4E00 + 3000; ++ch)
        pictures.push_back({ch, L"", std::vector<unsigned char>(gif.begin(), gif.end())});
    ASSERT_TRUE(picture_library::WriteLibrary(library, std::move(pictures)).ok);

    const tools_test::ProgramRun run = RunPictureTool({L"extract", L"--progress", library, scratch.Path() + L"\\out"});
    ASSERT_EQ(run.nExitCode, 0u) << ::testing::PrintToString(run.err);
    std::vector<std::string> states;
    std::string state;
    for (wchar_t ch : run.err) {
        if (ch == L'\r' || ch == L'\n') {
            if (!state.empty())
                states.push_back(state);
            state.clear();
        } else {
            state += static_cast<char>(ch);
        }
    }
    ASSERT_GE(states.size(), 3u) << run.err.size() << " bytes of progress";
    const std::regex during(R"(extracting pictures: (\d+) of 3000, \d+ a second, \d+ s left *)");
    size_t nDuring = 0;
    for (size_t i = 1; i + 1 < states.size(); ++i) {
        std::smatch match;
        if (std::regex_match(states[i], match, during) && std::stoul(match[1]) < 3000)
            ++nDuring;
    }
    EXPECT_GE(nDuring, 1u) << states[1];
    EXPECT_TRUE(std::regex_match(states.back(), std::regex(R"(extracting pictures: 3000 of 3000, \d+ a second *)")))
        << states.back();
}

}  // namespace

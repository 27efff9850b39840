// lumbek-pictures build and list, run as a user runs them: what build writes
// is what the system's loader finds, what it refuses it names and leaves
// nothing behind, and list shows the library back.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "res/resource.h"
#include "tests/support/gif_bytes.h"
#include "tests/support/paths.h"
#include "tests/support/picture_fixtures.h"
#include "tests/tools/program_run.h"
#include "tools/picture_library/commands/library_builder.h"
#include "pictures/library_format.h"
#include "pictures/picture_check.h"

namespace {

using test_support::FixtureGif;
using test_support::ScratchFolder;
using tools_test::Exists;
using tools_test::PartialFilesBeside;
using tools_test::Lines;
using tools_test::RunPictureTool;

// What a file holds: a fixture GIF by name, or these exact bytes.
struct Content {
    // When this is not empty it decides the content and the bytes below are ignored. An empty file
    // is therefore given by leaving both empty.
    std::wstring fixture;
    std::string bytes;
    std::string Bytes() const { return fixture.empty() ? bytes : FixtureGif(fixture); }
};
Content Fixture(const wchar_t* pszName)
{
    return Content{pszName, ""};
}
Content Bytes(std::string bytes)
{
    return Content{L"", std::move(bytes)};
}

struct InputFile {
    std::wstring relative;  // under the scratch folder
    Content content;
};

// Writes the files in order and stops at the first that fails; the tests assert the result, so a
// case never runs on half of its input.
bool PutFiles(const ScratchFolder& scratch, const std::vector<InputFile>& files)
{
    for (const InputFile& file : files) {
        // "pictures\sub.gif\B.gif" makes the folder "pictures\sub.gif" first; a name without a
        // backslash, such as "u+e000.gif", goes straight into the scratch folder.
        const size_t slash = file.relative.find_last_of(L'\\');
        if (slash != std::wstring::npos)
            scratch.MakeFolder(file.relative.substr(0, slash));
        if (!test_support::WriteFileBytes(scratch.Path() + L"\\" + file.relative, file.content.Bytes()))
            return false;
    }
    return true;
}

// Copies the resource's bytes, so the result outlives FreeLibrary. A missing resource and an empty
// one both give an empty string; pbFound tells them apart.
std::string Resource(HMODULE hModule, const wchar_t* pszType, WORD nId, bool* pbFound = nullptr)
{
    HRSRC hInfo = FindResourceW(hModule, MAKEINTRESOURCEW(nId), pszType);
    if (pbFound != nullptr)
        *pbFound = hInfo != nullptr;
    const char* pData = hInfo != nullptr ? static_cast<const char*>(LockResource(LoadResource(hModule, hInfo))) : nullptr;
    return pData != nullptr ? std::string(pData, SizeofResource(hModule, hInfo)) : std::string();
}

// Ten bytes take away the trailer that ends a GIF and some of what stands before it. The input
// needs at least ten: with fewer the unsigned count wraps and substr returns it whole.
std::string CutOff(const std::string& bytes)
{
    return bytes.substr(0, bytes.size() - 10);
}

// The builder puts what each file holds at its index position, sorted by
// unsigned value, and list reads it back; the same inputs in another order
// give the same bytes, and --check accepts pictures that decode.
TEST(BuildCommand, WritesWhatTheLoaderFindsAndListShows)
{
    struct Case {
        const char* name;
        std::vector<InputFile> files;
        std::vector<std::wstring> inputs;  // relative to the scratch folder
        std::vector<std::pair<WORD, std::wstring>> expected;  // index order: character, fixture
        std::wstring warning;  // on stderr, "@" for the scratch folder; empty: none
    };
    // columns: name, files, inputs, expected index, warning
    const Case cases[] = {
        {"one folder",
         {{L"pictures\\\u6C38.gif", Fixture(L"blue_9x9")}, {L"pictures\\U+0041.gif", Fixture(L"red_3x5")}},
         {L"pictures"},
         {{0x0041, L"red_3x5"}, {0x6C38, L"blue_9x9"}}},
        {"folders and files in unsigned order, other files passed over",
         {{L"pictures\\\uFF01.gif", Fixture(L"gray_6x3")},
          {L"pictures\\U+8FD9.gif", Fixture(L"yellow_5x6")},
          {L"pictures\\A.gif", Fixture(L"red_3x5")},
          {L"pictures\\notes.txt", Bytes("not a picture")},
          {L"pictures\\sub.gif\\B.gif", Fixture(L"white_8x2")},
          {L"more\\\u4E00.gif", Fixture(L"green_7x4")},
          {L"u+e000.gif", Fixture(L"cyan_4x8")}},
         {L"pictures", L"more", L"u+e000.gif"},
         {{0x0041, L"red_3x5"}, {0x4E00, L"green_7x4"}, {0x8FD9, L"yellow_5x6"}, {0xE000, L"cyan_4x8"},
          {0xFF01, L"gray_6x3"}},
         // A subfolder that is no block folder is passed over, and said so.
         L"lumbek-pictures: warning: 1 subfolder passed over (@\\pictures\\sub.gif): build takes a folder's own "
         L"*.gif and *.json files and those of its block folders (U+4Exx for U+4E00 to U+4EFF), not those of other "
         L"subfolders\n"},
        {"one file", {{L"U+FFFF.gif", Fixture(L"black_2x7")}}, {L"U+FFFF.gif"}, {{0xFFFF, L"black_2x7"}}},
        {"the same folder twice", {{L"pictures\\A.gif", Fixture(L"red_3x5")}}, {L"pictures", L"pictures\\."},
         {{0x0041, L"red_3x5"}}, L"lumbek-pictures: warning: named twice, taken once: @\\pictures\\.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        ASSERT_TRUE(PutFiles(scratch, c.files));
        std::vector<std::wstring> inputs;
        for (const std::wstring& input : c.inputs)
            inputs.push_back(scratch.Path() + L"\\" + input);
        const std::wstring library = scratch.MakeFolder(L"plugin") + L"\\mirta.dll";
        std::vector<std::wstring> arguments = {L"build", library};
        arguments.insert(arguments.end(), inputs.begin(), inputs.end());

        const tools_test::ProgramRun build = RunPictureTool(arguments);
        EXPECT_EQ(build.nExitCode, 0u) << ::testing::PrintToString(build.err);
        EXPECT_EQ(build.out, L"wrote " + library + L": " + std::to_wstring(c.expected.size()) +
                                 (c.expected.size() == 1 ? L" character\n" : L" characters\n"));
        std::wstring warning = c.warning;
        for (size_t at = warning.find(L'@'); at != std::wstring::npos; at = warning.find(L'@'))
            warning.replace(at, 1, scratch.Path());
        EXPECT_EQ(build.err, warning);
        EXPECT_EQ(PartialFilesBeside(library), std::vector<std::wstring>{});

        HMODULE hModule =
            LoadLibraryExW(library.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(hModule, nullptr);
        std::vector<WORD> index;
        std::wstring listed;
        for (size_t p = 0; p < c.expected.size(); ++p) {
            const auto& [ch, fixture] = c.expected[p];
            index.push_back(ch);
            EXPECT_EQ(Resource(hModule, pictures::kPictureType, pictures::PictureResourceId(p)), FixtureGif(fixture)) << p;
            wchar_t line[64];
            // A still: its size, one frame, no play time, no strokes.
            const SIZE size = test_support::FixtureGifSize(fixture);
            swprintf(line, 64, L"%zu\tU+%04X\t%lc\t%zu\t%ldx%ld\t1\t0\t0\n", p, ch, static_cast<wint_t>(ch),
                     FixtureGif(fixture).size(), size.cx, size.cy);
            listed += line;
        }
        index.push_back(0);
        EXPECT_EQ(Resource(hModule, pictures::kCharIndexType, IDR_CHAR_INDEX), test_support::IndexBytes(index));
        bool bFound = true;
        Resource(hModule, pictures::kPictureType, pictures::PictureResourceId(c.expected.size()), &bFound);
        EXPECT_FALSE(bFound) << "one picture per character, no more";
        FreeLibrary(hModule);

        const tools_test::ProgramRun list = RunPictureTool({L"list", library});
        EXPECT_EQ(list.nExitCode, 0u);
        EXPECT_EQ(list.out, listed);

        // The same inputs named in the opposite order, and with --check.
        const std::string bytes = test_support::ReadFileBytes(library);
        std::vector<std::wstring> reversed = {L"build", L"--check", library + L"2"};
        reversed.insert(reversed.end(), inputs.rbegin(), inputs.rend());
        EXPECT_EQ(RunPictureTool(reversed).nExitCode, 0u);
        EXPECT_EQ(test_support::ReadFileBytes(library + L"2"), bytes);
    }
}

// A refused build exits 1 with each reason on stderr and writes nothing: an
// existing library stays as it was and no partial file remains. Names,
// duplicates and sizes are refused from the listing, before any picture is
// read; pictures that will not show are named by their files.
TEST(BuildCommand, RefusalsNameTheFileAndLeaveNothingHalfWritten)
{
    struct Case {
        const char* name;
        std::vector<InputFile> files;  // in the folder "pictures"
        std::vector<std::wstring> options;
        std::vector<std::wstring> errors;  // each line of stderr begins with one, in order
    };
    const std::string huge = test_support::MakeGif(30000, 30000, {{0, 0, 30000, 30000}});
    const std::string cut = CutOff(FixtureGif(L"framed_600x300"));
    const std::wstring kLarge =
        L"will not show (" + pictures::DescribePictureRefusal(pictures::PictureRefusal::TooLarge) + L"): ";
    const std::wstring kCut = L"will not show (cut off before its end): ";
    // columns: name, input files, options, stderr lines
    const Case cases[] = {
        {"not a GIF", {{L"A.gif", Bytes("GIF? no")}}, {}, {L"not a GIF file: "}},
        {"two files, one character",
         {{L"\u6C38.gif", Fixture(L"red_3x5")}, {L"U+6C38.gif", Fixture(L"red_3x5")}},
         {},
         {L"two files for U+6C38: "}},
        {"named after a character beyond U+FFFF", {{L"\U00020000.gif", Fixture(L"red_3x5")}}, {},
         {L"beyond U+FFFF, which a library cannot hold (its index has one UTF-16 unit a character); put it in the "
          L"picture folder (plugin\\compose): "}},
        {"its code point beyond U+FFFF", {{L"U+20000.gif", Fixture(L"red_3x5")}}, {}, {L"beyond U+FFFF, "}},
        {"past the last code point", {{L"U+110000.gif", Fixture(L"red_3x5")}}, {}, {L"not named after one character"}},
        {"U+0000", {{L"U+0000.gif", Fixture(L"red_3x5")}}, {}, {L"not named after one character"}},
        // Halves of a pair by their code, high and low. (The unit itself
        // in a name, which Windows allows, Wine cannot make: its names are
        // UTF-8.)
        {"U+D840 by its code", {{L"U+D840.gif", Fixture(L"red_3x5")}}, {},
         {L"a surrogate code unit, half of a character beyond U+FFFF (such as \U00020000, U+D840 U+DC00), not a "
          L"character: a library holds U+0001 to U+FFFF without U+D800 to U+DFFF; put the whole character in the "
          L"picture folder ("}},
        {"U+DFFF by its code", {{L"U+DFFF.gif", Fixture(L"red_3x5")}}, {}, {L"a surrogate code unit, half of "}},
        {"empty file", {{L"A.gif", Bytes("")}}, {}, {L"will not show (empty): "}},
        {"cut off", {{L"A.gif", Bytes(cut)}}, {}, {kCut}},
        {"declares 30000 x 30000", {{L"A.gif", Bytes(huge)}}, {}, {kLarge}},
        {"damaged image data", {{L"A.gif", Bytes(test_support::MakeGifWithDamagedData(4, 4))}}, {}, {L"will not show (damaged image data): "}},
        {"first problem only",
         {{L"A.gif", Bytes(cut)}, {L"B.gif", Bytes(huge)}, {L"C.gif", Fixture(L"red_3x5")}},
         {},
         {kCut}},
        {"every problem with --keep-going",
         {{L"A.gif", Bytes(cut)}, {L"B.gif", Bytes(huge)}, {L"C.gif", Fixture(L"red_3x5")},
          {L"D.gif", Bytes(test_support::MakeGifWithDamagedData(4, 4))}},
         {L"--keep-going", L"--check"},
         {kCut, kLarge, L"will not show (damaged image data): ", L"3 problems; nothing written"}},
        // Names are refused before any picture is read: the damaged
        // picture beside them is never looked at.
        {"every name with --keep-going, and no picture read",
         {{L"ab.gif", Fixture(L"red_3x5")}, {L"A.gif", Bytes(cut)}, {L"cd.gif", Fixture(L"red_3x5")}},
         {L"--keep-going"},
         {L"not named after one character", L"not named after one character", L"2 problems; nothing written"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        std::vector<InputFile> files;
        for (const InputFile& file : c.files)
            files.push_back(InputFile{L"pictures\\" + file.relative, file.content});
        ASSERT_TRUE(PutFiles(scratch, files));
        const std::wstring library = scratch.Path() + L"\\mirta.dll";
        // Yesterday's library, which a refused build leaves as it was.
        ASSERT_TRUE(test_support::BuildPictureLibrary(library, {{L'Y', L"red_3x5"}}));
        const std::string yesterday = test_support::ReadFileBytes(library);

        std::vector<std::wstring> arguments = {L"build"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(library);
        arguments.push_back(scratch.Path() + L"\\pictures");
        const tools_test::ProgramRun run = RunPictureTool(arguments);
        EXPECT_EQ(run.nExitCode, 1u);
        const std::vector<std::wstring> lines = Lines(run.err);
        ASSERT_EQ(lines.size(), c.errors.size()) << ::testing::PrintToString(run.err);
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind(L"lumbek-pictures: " + c.errors[i], 0), 0u) << ::testing::PrintToString(lines[i]);
        EXPECT_EQ(run.out, L"");
        EXPECT_EQ(test_support::ReadFileBytes(library), yesterday);
        EXPECT_EQ(PartialFilesBeside(library), std::vector<std::wstring>{});
    }
}

// A picture's refusal names its file: the path is the line's end.
TEST(BuildCommand, PictureRefusalEndsWithThePath)
{
    ScratchFolder scratch;
    // The picture is given as a file of its own, not through its folder, so the path in the
    // message must be the very argument passed.
    const std::wstring picture = scratch.Path() + L"\\U+4E00.gif";
    ASSERT_TRUE(test_support::WriteFileBytes(picture, CutOff(FixtureGif(L"blue_9x9"))));
    const tools_test::ProgramRun run = RunPictureTool({L"build", scratch.Path() + L"\\mirta.dll", picture});
    EXPECT_EQ(run.nExitCode, 1u);
    // Compared as a whole, which the table of refusals above does not do: here the path and the
    // line break after it are fixed too.
    EXPECT_EQ(run.err, L"lumbek-pictures: will not show (cut off before its end): " + picture + L"\n");
}

// A picture that another process holds without read sharing is named, and
// nothing is written.
TEST(BuildCommand, PictureThatCannotBeOpenedIsNamed)
{
    ScratchFolder scratch;
    const std::wstring folder = scratch.MakeFolder(L"pictures");
    ASSERT_TRUE(test_support::WriteFileBytes(folder + L"\\A.gif", FixtureGif(L"red_3x5")));
    const std::wstring held = folder + L"\\B.gif";
    ASSERT_TRUE(test_support::WriteFileBytes(held, FixtureGif(L"green_7x4")));
    HANDLE hHeld = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    const std::wstring library = scratch.Path() + L"\\mirta.dll";
    const tools_test::ProgramRun run = RunPictureTool({L"build", library, folder});
    CloseHandle(hHeld);
    EXPECT_EQ(run.nExitCode, 1u);
    EXPECT_EQ(run.err, L"lumbek-pictures: cannot read: " + held + L"\n");
    EXPECT_FALSE(Exists(library));
    EXPECT_EQ(PartialFilesBeside(library), std::vector<std::wstring>{});
}

// Pictures the pane cuts off at 96 DPI are named on stderr, the first ten
// of them, then counted; the library is written and the exit code is 0.
// check names the same pictures by their positions.
TEST(BuildCommand, PicturesLargerThanThePaneAreNamedAndCounted)
{
    struct Case {
        const char* name;
        std::vector<std::pair<unsigned, unsigned>> sizes;  // pictures U+0041 up
        // At most ten pictures get a line of their own and the rest are only counted: twelve that
        // are too wide give 10 here and 2 below.
        size_t nNamed;
        size_t nCounted;
    };
    // columns: name, picture sizes, named on stderr, counted in the last line
    const Case cases[] = {
        {"the pane's size exactly", {{313, 91}, {3, 5}}, 0, 0},
        {"one wider", {{314, 91}, {3, 5}}, 1, 0},
        {"one taller", {{3, 5}, {313, 92}}, 1, 0},
        {"twelve wider", std::vector<std::pair<unsigned, unsigned>>(12, {400, 10}), 10, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const std::wstring folder = scratch.MakeFolder(L"pictures");
        std::vector<std::wstring> over;
        std::vector<std::wstring> overInCheck;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            const auto [w, h] = c.sizes[i];
            wchar_t name[16];
            // The code points rise with i, from U+0041 for the first to U+004C for the twelfth, so
            // a picture's place in sizes is also its position in the library.
            swprintf(name, 16, L"U+%04zX.gif", 0x41 + i);
            ASSERT_TRUE(test_support::WriteFileBytes(folder + L"\\" + name,
                                                     test_support::MakeGif(w, h, {{0, 0, w, h}})));
            const std::wstring size = L" (" + std::to_wstring(w) + L" x " + std::to_wstring(h) + L")";
            // One dimension over the limit is enough, and the limits themselves still fit: 313 x
            // 91 gives no warning, 314 x 91 and 313 x 92 do.
            if (w > 313 || h > 91) {
                over.push_back(folder + L"\\" + name + size);
                // The first six characters of the name are the code point without ".gif", so the
                // first picture is expected as "position 0, U+0041" and its size.
                overInCheck.push_back(L"position " + std::to_wstring(i) + L", " + std::wstring(name, 6) + size);
            }
        }
        const std::wstring library = scratch.Path() + L"\\mirta.dll";
        // build has to run first, because check reads the library that it wrote.
        for (const bool bCheck : {false, true}) {
            const tools_test::ProgramRun run =
                bCheck ? RunPictureTool({L"check", library}) : RunPictureTool({L"build", library, folder});
            // (check's exit code is its decodes': these pictures' data is
            // no picture to the decoder.)
            if (!bCheck) {
                EXPECT_EQ(run.nExitCode, 0u) << ::testing::PrintToString(run.err);
            }
            EXPECT_NE(run.out, L"");
            std::vector<std::wstring> expected;
            // The two commands differ only in how they name a picture: build by its path, check by
            // its position and code point. nNamed must not be larger than the number of pictures
            // collected above.
            for (size_t i = 0; i < c.nNamed; ++i)
                expected.push_back(L"lumbek-pictures: warning: larger than the pane (313 x 91 pixels at 96 DPI), "
                                   L"cut off: " + (bCheck ? overInCheck : over)[i]);
            if (c.nCounted != 0)
                expected.push_back(L"lumbek-pictures: warning: " + std::to_wstring(c.nCounted) +
                                   L" more pictures larger than the pane; list shows the size of each");
            // Equality of the full lists also covers the case without warnings, where stderr has
            // to be empty.
            EXPECT_EQ(Lines(run.err), expected) << (bCheck ? "check" : "build");
        }
    }
}

TEST(Commands, WrongUseAndNonLibraries)
{
    ScratchFolder scratch;
    const std::wstring text = scratch.Path() + L"\\mirta.dll";
    ASSERT_TRUE(test_support::WriteFileBytes(text, "MZ, but no module"));
    const std::wstring withoutIndex = test_support::ProgramFolder() + L"\\picture_library_template.dll";
    // Pictures one level too deep, in folders that are no block folders.
    const std::wstring tree = scratch.MakeFolder(L"tree");
    ASSERT_TRUE(test_support::WriteFileBytes(scratch.MakeFolder(L"tree\\pictures") + L"\\A.gif", FixtureGif(L"red_3x5")));
    ASSERT_TRUE(test_support::WriteFileBytes(scratch.MakeFolder(L"tree\\U+4Exx") + L"\\U+4E00.txt", "no picture"));
    scratch.MakeFolder(L"tree\\more");
    const std::wstring fresh = scratch.Path() + L"\\new.dll";
    struct Case {
        const char* name;
        std::vector<std::wstring> arguments;
        DWORD nExitCode;
        std::wstring error;  // stderr begins with this
    };
    // columns: name, arguments, exit code, error
    const Case cases[] = {
        {"no arguments", {}, 2, L"lumbek-pictures: usage: lumbek-pictures build "},
        {"build without inputs", {L"build", text}, 2,
         L"lumbek-pictures: build takes LIBRARY.dll INPUT..., not 1 path\nlumbek-pictures: usage: lumbek-pictures "
         L"build [--check] [--keep-going] [--quiet|--progress] LIBRARY.dll INPUT...\n"},
        {"unknown command", {L"make", text, text}, 2, L"lumbek-pictures: unknown command: make\n"},
        {"unknown option", {L"build", L"--fast", text, text}, 2,
         L"lumbek-pictures: unknown option for build: --fast (a path that begins with \"-\" goes after \"--\")\n"},
        {"a short option", {L"build", L"-q", text, text}, 2, L"lumbek-pictures: unknown option for build: -q "},
        {"an option after the paths", {L"build", fresh, tree, L"--fast"}, 2,
         L"lumbek-pictures: unknown option for build: --fast "},
        {"list takes no --quiet", {L"list", L"--quiet", text}, 2, L"lumbek-pictures: unknown option for list: --quiet "},
        {"quiet and progress", {L"check", L"--quiet", L"--progress", text}, 2,
         L"lumbek-pictures: --quiet and --progress together\n"},
        {"list of two", {L"list", text, text}, 2, L"lumbek-pictures: list takes LIBRARY.dll, not 2 paths\n"},
        {"check of two", {L"check", text, text}, 2, L"lumbek-pictures: check takes LIBRARY.dll, not 2 paths\n"},
        {"--version with more", {L"--version", text}, 2, L"lumbek-pictures: --version takes nothing after it\n"},
        // "--" only at an argument's start makes an option, and "--"
        // alone ends them: these are paths.
        {"a folder with -- inside its name", {L"build", fresh, scratch.Path() + L"\\pics--old"}, 1,
         L"lumbek-pictures: no such file or folder: " + scratch.Path() + L"\\pics--old"},
        {"a path after --", {L"build", L"--", fresh, L"--old"}, 1, L"lumbek-pictures: no such file or folder: --old"},
        {"list of a non-library", {L"list", text}, 1, L"lumbek-pictures: not a library: "},
        {"check of a non-library", {L"check", text}, 1, L"lumbek-pictures: not a library: "},
        {"list without an index", {L"list", withoutIndex}, 1, L"lumbek-pictures: no character index (\"DAT\" 5000) in "},
        {"check without an index", {L"check", withoutIndex}, 1, L"lumbek-pictures: no character index (\"DAT\" 5000) in "},
        {"build from nothing", {L"build", fresh, scratch.Path() + L"\\none"}, 1, L"lumbek-pictures: no such file or folder: "},
        {"build from no pictures", {L"build", fresh, scratch.MakeFolder(L"empty")}, 1,
         L"lumbek-pictures: no GIF pictures or stroke files found"},
        {"build from a folder of other folders", {L"build", fresh, tree}, 1,
         L"lumbek-pictures: no GIF pictures or stroke files found; 2 subfolders passed over: build takes a folder's "
         L"own *.gif and *.json files and those of its block folders (U+4Exx"},
        {"build over a file that is no library", {L"build", text, tree}, 1,
         L"lumbek-pictures: " + text + L": exists and is not a picture library"},
        {"pictures named before the library", {L"build", scratch.MakeFolder(L"pictures"), text}, 2,
         L"lumbek-pictures: wrong order: "},
        {"a library named among the inputs", {L"build", text + L"2", scratch.Path() + L"\\out\\swapped.dll"}, 1,
         L"lumbek-pictures: no such file or folder: " + scratch.Path() + L"\\out\\swapped.dll (the library comes first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tools_test::ProgramRun run = RunPictureTool(c.arguments);
        EXPECT_EQ(run.nExitCode, c.nExitCode);
        EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << ::testing::PrintToString(run.err);
        EXPECT_EQ(run.out, L"");
    }
}

// Help and the version go to standard output with exit 0: the usage and
// how to ask about a command, a command's synopsis and what it does.
TEST(Commands, HelpAndVersionOnStandardOutput)
{
    struct Case {
        const char* name;
        std::vector<std::wstring> arguments;
        std::wstring out;  // stdout begins with this
        std::wstring has;  // and holds this
    };
    // columns: name, arguments, stdout's start, what it holds
    const Case cases[] = {
        {"--help", {L"--help"}, L"usage: lumbek-pictures build ", L"\nlumbek-pictures COMMAND --help: "},
        {"-h", {L"-h"}, L"usage: lumbek-pictures build ", L"       lumbek-pictures extract [--by-block] "},
        {"build --help", {L"build", L"--help"}, L"usage: lumbek-pictures build [--check] ",
         L"\n  --keep-going  name every refused file"},
        {"extract -h after a path", {L"extract", L"x.dll", L"-h"}, L"usage: lumbek-pictures extract ",
         L"\n  --by-block    in block folders"},
        {"--version", {L"--version"}, L"lumbek-pictures 1.", L"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tools_test::ProgramRun run = RunPictureTool(c.arguments);
        EXPECT_EQ(run.nExitCode, 0u);
        EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << ::testing::PrintToString(run.out);
        EXPECT_NE(run.out.find(c.has), std::wstring::npos) << ::testing::PrintToString(run.out);
        EXPECT_EQ(run.err, L"");
    }
}

// list shows a character only where a terminal shows it as itself.
TEST(ListCommand, ControlCharactersAndSurrogatesShowAsQuestionMarks)
{
    struct Case {
        wchar_t ch;
        wchar_t shown;
    };
    // columns: character, as list shows it (index order)
    const Case cases[] = {
        {L'\x01', L'?'},     {L'\x1F', L'?'},     {L' ', L' '},         {L'A', L'A'},
        {L'\x7F', L'?'},     {L'\x80', L'?'},     {L'\x9F', L'?'},      {L'\xA0', L'\xA0'},
        {static_cast<wchar_t>(0xD800), L'?'}, {static_cast<wchar_t>(0xDFFF), L'?'},   {L'\uE000', L'\uE000'},
    };
    ScratchFolder scratch;
    const std::wstring library = scratch.Path() + L"\\mirta.dll";
    std::vector<test_support::LibraryPicture> pictures;
    for (const Case& c : cases)
        pictures.push_back({c.ch, L"red_3x5"});
    ASSERT_TRUE(test_support::BuildPictureLibrary(library, pictures));
    const tools_test::ProgramRun list = RunPictureTool({L"list", library});
    ASSERT_EQ(list.nExitCode, 0u);
    const std::vector<std::wstring> lines = Lines(list.out);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t p = 0; p < lines.size(); ++p) {
        wchar_t expected[64];
        swprintf(expected, 64, L"%zu\tU+%04X\t%lc\t%zu\t3x5\t1\t0\t0", p, cases[p].ch, static_cast<wint_t>(cases[p].shown),
                 FixtureGif(L"red_3x5").size());
        EXPECT_EQ(lines[p], expected);
    }
}

}  // namespace

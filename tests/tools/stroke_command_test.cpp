// lumbek-pictures with stroke files, run as a user runs it: build stores
// each character's strokes, encoded, beside or instead of its GIF; list
// counts them, check decodes them, extract writes them back as stroke files
// that build the same library; a stroke file that the reader refuses is
// named with the reason, and nothing is written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures/library_format.h"
#include "pictures/stroke_codec.h"
#include "pictures/stroke_json.h"
#include "tests/support/paths.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/resource_entry.h"
#include "tests/tools/program_run.h"
#include "tools/picture_library/support/utf16_text.h"

namespace {

using pictures::StrokeRefusal;
using test_support::FixtureGif;
using test_support::ReadFileBytes;
using test_support::ScratchFolder;
using test_support::WriteFileBytes;
using tools_test::Exists;
using tools_test::PartialFilesBeside;
using tools_test::Lines;
using tools_test::RunPictureTool;

// Two strokes, the second a curve, the radical the first: no two
// coordinates alike, so that a swapped axis or stroke shows.
const char kTwoStrokes[] =
    "{\"strokes\": [\"M 120 700 L 860 690 L 850 640 L 130 650 Z\", "
    "\"M 400 820 Q 430 500 380 -40 C 420 -60 470 -50 460 -20 L 470 810 Z\"], "
    "\"medians\": [[[125, 675], [855, 665]], [[435, 815], [420, 300], [430, -30]]], \"radStrokes\": [0]}";
// One stroke, no radical.
const char kOneStroke[] = "{\"strokes\": [\"M 300 500 L 700 520 L 690 560 Z\"], \"medians\": [[[310, 520], [695, 540]]]}";

// The stroke data's own file of 永, as the build lays it out.
std::string RealStrokeFile(const wchar_t* pszName)
{
    return ReadFileBytes(test_support::ProgramFolder() + L"\\..\\sample_library\\strokes\\" + pszName);
}

// What the library should hold for a stroke file.
std::string Encoded(const std::string& json)
{
    pictures::CharStrokes strokes;
    if (pictures::ReadStrokeJson(json.data(), json.size(), &strokes) != StrokeRefusal::None)
        return "(refused)";
    const std::vector<std::uint8_t> bytes = pictures::EncodeStrokes(strokes);
    return std::string(bytes.begin(), bytes.end());
}

size_t StrokeCount(const std::string& json)
{
    pictures::CharStrokes strokes;
    return pictures::ReadStrokeJson(json.data(), json.size(), &strokes) == StrokeRefusal::None
               ? strokes.strokes.size()
               : 0;
}

std::wstring Text(StrokeRefusal refusal)
{
    return picture_library::Utf16FromUtf8(pictures::StrokeRefusalText(refusal));
}

std::string Resource(HMODULE hModule, const wchar_t* pszType, WORD nId, bool* pbFound)
{
    HRSRC hInfo = FindResourceW(hModule, MAKEINTRESOURCEW(nId), pszType);
    *pbFound = hInfo != nullptr;
    const char* pData = hInfo != nullptr ? static_cast<const char*>(LockResource(LoadResource(hModule, hInfo))) : nullptr;
    return pData != nullptr ? std::string(pData, SizeofResource(hModule, hInfo)) : std::string();
}

struct File {
    std::wstring name;  // in the folder "input"
    std::string bytes;
};

std::wstring PutInput(const ScratchFolder& scratch, const std::vector<File>& files)
{
    const std::wstring input = scratch.MakeFolder(L"input");
    for (const File& file : files) {
        if (!WriteFileBytes(input + L"\\" + file.name, file.bytes))
            return L"";
    }
    return input;
}

// A (GIF and strokes), B (GIF alone), 永 (strokes alone, the data's own
// file), U+FF01 (strokes alone): at every index position the GIF and the
// strokes of that position's id, or none; list counts the strokes, check
// finds that all show, and the same files named in another order give the
// same bytes.
TEST(StrokeCommands, BuildStoresStrokesBesideOrInsteadOfPictures)
{
    ScratchFolder scratch;
    const std::string eternal = RealStrokeFile(L"U+6C38.json");
    ASSERT_FALSE(eternal.empty()) << "the sample library's stroke files are made by the build";
    const std::wstring input = PutInput(scratch, {{L"A.gif", FixtureGif(L"red_3x5")},
                                                  {L"U+0041.json", kTwoStrokes},
                                                  {L"B.gif", FixtureGif(L"green_7x4")},
                                                  {L"\u6C38.json", eternal},
                                                  {L"U+FF01.json", kOneStroke}});
    ASSERT_FALSE(input.empty());
    const std::wstring library = scratch.Path() + L"\\mirta.dll";
    const tools_test::ProgramRun build = RunPictureTool({L"build", library, input});
    ASSERT_EQ(build.nExitCode, 0u) << ::testing::PrintToString(build.err);
    EXPECT_EQ(build.out, L"wrote " + library + L": 4 characters, 3 with strokes\n");
    EXPECT_EQ(build.err, L"");

    struct Position {
        wchar_t ch;
        const wchar_t* pszGif;  // fixture, or null: no GIF resource
        std::string strokes;    // stroke file, or empty: no strokes resource
    };
    // columns: character, its GIF, its stroke file (index order)
    const Position positions[] = {
        {L'A', L"red_3x5", kTwoStrokes},
        {L'B', L"green_7x4", ""},
        {L'\u6C38', nullptr, eternal},
        {L'\uFF01', nullptr, kOneStroke},
    };
    HMODULE hModule =
        LoadLibraryExW(library.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(hModule, nullptr);
    bool bFound = false;
    EXPECT_EQ(Resource(hModule, pictures::kCharIndexType, IDR_CHAR_INDEX, &bFound),
              test_support::IndexBytes({'A', 'B', 0x6C38, 0xFF01, 0}));
    std::vector<std::wstring> listed;
    for (size_t p = 0; p < std::size(positions); ++p) {
        const Position& position = positions[p];
        SCOPED_TRACE(p);
        const std::string gif = Resource(hModule, pictures::kPictureType, pictures::PictureResourceId(p), &bFound);
        EXPECT_EQ(bFound, position.pszGif != nullptr);
        EXPECT_EQ(gif, position.pszGif != nullptr ? FixtureGif(position.pszGif) : "");
        const std::string strokes = Resource(hModule, pictures::kStrokeType, pictures::PictureResourceId(p), &bFound);
        EXPECT_EQ(bFound, !position.strokes.empty());
        EXPECT_EQ(strokes, position.strokes.empty() ? "" : Encoded(position.strokes));
        wchar_t line[96];
        if (position.pszGif != nullptr) {
            const SIZE size = test_support::FixtureGifSize(position.pszGif);
            swprintf(line, 96, L"%zu\tU+%04X\t%lc\t%zu\t%ldx%ld\t1\t0\t%zu", p, position.ch,
                     static_cast<wint_t>(position.ch), FixtureGif(position.pszGif).size(), size.cx, size.cy,
                     StrokeCount(position.strokes));
        } else {
            swprintf(line, 96, L"%zu\tU+%04X\t%lc\t0\t-\t0\t0\t%zu", p, position.ch, static_cast<wint_t>(position.ch),
                     StrokeCount(position.strokes));
        }
        listed.push_back(line);
    }
    FreeLibrary(hModule);
    // The data's 永 has its five strokes.
    EXPECT_EQ(StrokeCount(eternal), 5u);

    const tools_test::ProgramRun list = RunPictureTool({L"list", library});
    EXPECT_EQ(list.nExitCode, 0u);
    EXPECT_EQ(Lines(list.out), listed);
    // A character with strokes and no GIF shows its strokes: check names
    // no position.
    const tools_test::ProgramRun check = RunPictureTool({L"check", library});
    EXPECT_EQ(check.nExitCode, 0u) << ::testing::PrintToString(check.out);
    EXPECT_EQ(check.out, L"checked 4 pictures, 3 with strokes: all show\n");

    // The files one by one, in the opposite order.
    std::vector<std::wstring> reversed = {L"build", L"--check", library + L"2"};
    for (const wchar_t* pszName : {L"U+FF01.json", L"\u6C38.json", L"B.gif", L"U+0041.json", L"A.gif"})
        reversed.push_back(input + L"\\" + pszName);
    EXPECT_EQ(RunPictureTool(reversed).nExitCode, 0u);
    EXPECT_EQ(ReadFileBytes(library + L"2"), ReadFileBytes(library));
}

// A library built from GIFs alone has no strokes type at all, and check and
// extract say what they said before there were strokes.
TEST(StrokeCommands, LibraryWithoutStrokeFilesHasNoStrokes)
{
    ScratchFolder scratch;
    const std::wstring input = PutInput(scratch, {{L"A.gif", FixtureGif(L"red_3x5")}});
    const std::wstring library = scratch.Path() + L"\\mirta.dll";
    ASSERT_EQ(RunPictureTool({L"build", library, input}).nExitCode, 0u);
    HMODULE hModule = LoadLibraryExW(library.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(hModule, nullptr);
    bool bFound = true;
    Resource(hModule, pictures::kStrokeType, pictures::PictureResourceId(0), &bFound);
    EXPECT_FALSE(bFound);
    FreeLibrary(hModule);
    EXPECT_EQ(RunPictureTool({L"check", library}).out, L"checked 1 pictures: all show\n");
    const std::wstring folder = scratch.Path() + L"\\out";
    EXPECT_EQ(RunPictureTool({L"extract", library, folder}).out, L"extracted 1 pictures to " + folder + L"\n");
}

// A stroke file the reader refuses is named with the reason; names, pairs
// and sizes are refused from the listing, before any file is read. Nothing
// is written, and the library there stays as it was.
TEST(StrokeCommands, RefusalsNameTheStrokeFileAndWriteNothing)
{
    struct Case {
        const char* name;
        std::vector<File> files;
        std::vector<std::wstring> options;
        std::vector<std::wstring> errors;  // each line of stderr begins with one, in order
    };
    const std::wstring kRefused = L"will not show (";
    std::string tooMany = "{\"strokes\": [";
    std::string tooManyMedians = "\"medians\": [";
    for (size_t i = 0; i <= pictures::kMaxStrokes; ++i) {
        tooMany += std::string(i == 0 ? "" : ", ") + "\"M 10 20 L 30 40 Z\"";
        tooManyMedians += std::string(i == 0 ? "" : ", ") + "[[10, 20]]";
    }
    tooMany += "], " + tooManyMedians + "]}";
    // Past the reader's byte bound by one byte: refused unread.
    std::string tooLarge = kOneStroke;
    tooLarge.resize(pictures::kMaxStrokeJsonBytes + 1, ' ');
    const std::string kMediansMissing = "{\"strokes\": [\"M 10 20 L 30 40 Z\"], \"medians\": []}";
    // columns: name, files of the folder "input", options, stderr lines
    const Case cases[] = {
        {"not JSON", {{L"A.json", "not stroke data"}}, {}, {kRefused + Text(StrokeRefusal::Malformed) + L"): "}},
        {"a median short", {{L"A.json", kMediansMissing}}, {}, {kRefused + Text(StrokeRefusal::MediansMismatch) + L"): "}},
        {"more strokes than the bound", {{L"A.json", tooMany}}, {}, {kRefused + Text(StrokeRefusal::TooManyStrokes) + L"): "}},
        {"a coordinate out of range",
         {{L"A.json", "{\"strokes\": [\"M 10 20 L 3000 40 Z\"], \"medians\": [[[10, 20]]]}"}},
         {},
         {kRefused + Text(StrokeRefusal::CoordinateOutOfRange) + L"): "}},
        {"a radical that is no stroke",
         {{L"A.json", "{\"strokes\": [\"M 10 20 L 30 40 Z\"], \"medians\": [[[10, 20]]], \"radStrokes\": [1]}"}},
         {},
         {kRefused + Text(StrokeRefusal::BadRadical) + L"): "}},
        {"empty", {{L"A.json", ""}}, {}, {kRefused + Text(StrokeRefusal::Empty) + L"): "}},
        {"more bytes than the bound", {{L"A.json", tooLarge}}, {}, {kRefused + Text(StrokeRefusal::TooManyBytes) + L"): "}},
        {"two stroke files, one character",
         {{L"A.json", kOneStroke}, {L"U+0041.json", kOneStroke}},
         {},
         {L"two files for U+0041: "}},
        {"beyond U+FFFF", {{L"\U00020000.json", kOneStroke}}, {}, {L"beyond U+FFFF, which a library cannot hold"}},
        {"its code point beyond U+FFFF", {{L"U+20000.json", kOneStroke}}, {}, {L"beyond U+FFFF, "}},
        {"not one character", {{L"ab.json", kOneStroke}}, {},
         {L"not named after one character (\"X.json\" or \"U+XXXX.json\", not U+0000): "}},
        {"U+0000", {{L"U+0000.json", kOneStroke}}, {}, {L"not named after one character (\"X.json\""}},
        // Stroke files are read before any picture: the cut-off GIF is
        // not looked at.
        {"the first problem only",
         {{L"A.json", "not stroke data"}, {L"B.json", kMediansMissing}, {L"C.gif", FixtureGif(L"red_3x5").substr(0, 20)}},
         {},
         {kRefused + Text(StrokeRefusal::Malformed) + L"): "}},
        {"every problem with --keep-going, stroke files first",
         {{L"A.json", "not stroke data"}, {L"B.json", kMediansMissing}, {L"C.gif", FixtureGif(L"red_3x5").substr(0, 20)},
          {L"C.json", kOneStroke}},
         {L"--keep-going"},
         {kRefused + Text(StrokeRefusal::Malformed) + L"): ", kRefused + Text(StrokeRefusal::MediansMismatch) + L"): ",
          L"will not show (cut off before its end): ", L"3 problems; nothing written"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const std::wstring input = PutInput(scratch, c.files);
        ASSERT_FALSE(input.empty());
        const std::wstring library = scratch.Path() + L"\\mirta.dll";
        // Yesterday's library, which a refused build leaves as it was.
        ASSERT_TRUE(test_support::BuildPictureLibrary(library, {{L'Y', L"red_3x5"}}));
        const std::string yesterday = ReadFileBytes(library);
        std::vector<std::wstring> arguments = {L"build"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), {library, input});
        const tools_test::ProgramRun run = RunPictureTool(arguments);
        EXPECT_EQ(run.nExitCode, 1u);
        const std::vector<std::wstring> lines = Lines(run.err);
        ASSERT_EQ(lines.size(), c.errors.size()) << ::testing::PrintToString(run.err);
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind(L"lumbek-pictures: " + c.errors[i], 0), 0u) << ::testing::PrintToString(lines[i]);
        EXPECT_EQ(run.out, L"");
        EXPECT_EQ(ReadFileBytes(library), yesterday);
        EXPECT_EQ(PartialFilesBeside(library), std::vector<std::wstring>{});
    }
}

// A stroke refusal names its file: the path is the line's end.
TEST(StrokeCommands, StrokeRefusalEndsWithThePath)
{
    ScratchFolder scratch;
    const std::wstring file = scratch.Path() + L"\\U+4E00.json";
    ASSERT_TRUE(WriteFileBytes(file, "{\"strokes\": [\"M 10 20 L 30 40 Z\"]}"));
    const tools_test::ProgramRun run = RunPictureTool({L"build", scratch.Path() + L"\\mirta.dll", file});
    EXPECT_EQ(run.nExitCode, 1u);
    EXPECT_EQ(run.err, L"lumbek-pictures: will not show (" + Text(StrokeRefusal::MissingField) + L"): " + file + L"\n");
}

// The library of A (GIF and strokes), B and C (strokes alone), B's strokes
// then damaged and C's entry declaring a gigabyte past the file: check
// names both with their reasons, list shows "-" for their strokes, and
// extract refuses before writing anything.
TEST(StrokeCommands, StrokesThatDoNotDecodeAreNamed)
{
    ScratchFolder scratch;
    const std::wstring input = PutInput(
        scratch, {{L"A.gif", FixtureGif(L"red_3x5")}, {L"A.json", kTwoStrokes}, {L"B.json", kOneStroke}, {L"C.json", kOneStroke}});
    const std::wstring library = scratch.Path() + L"\\mirta.dll";
    ASSERT_EQ(RunPictureTool({L"build", library, input}).nExitCode, 0u);
    // Strokes encoded, then cut short by a byte.
    std::string damaged = Encoded(kOneStroke);
    damaged.pop_back();
    pictures::CharStrokes decoded;
    const StrokeRefusal refusal = pictures::DecodeStrokes(damaged.data(), damaged.size(), &decoded);
    ASSERT_NE(refusal, StrokeRefusal::None);
    ASSERT_TRUE(test_support::SetLibraryResource(library, pictures::kStrokeType, pictures::PictureResourceId(1), damaged));
    test_support::ResourceEntry entry;
    ASSERT_TRUE(test_support::ReadResourceEntry(library, pictures::kStrokeType, pictures::PictureResourceId(2), &entry));
    entry.nSize = 0x40000000;
    ASSERT_TRUE(test_support::WriteResourceEntry(library, pictures::kStrokeType, pictures::PictureResourceId(2), entry));

    const tools_test::ProgramRun check = RunPictureTool({L"check", library});
    EXPECT_EQ(check.nExitCode, 1u);
    EXPECT_EQ(Lines(check.out), (std::vector<std::wstring>{
                                    L"1\tU+0042\tB\tits strokes will not show (" + Text(refusal) + L")",
                                    L"2\tU+0043\tC\tdamaged: its strokes' entry or data lies outside the library's resources",
                                    L"checked 3 pictures, 1 with strokes: 2 will not show",
                                }));
    const tools_test::ProgramRun list = RunPictureTool({L"list", library});
    EXPECT_EQ(list.nExitCode, 0u);
    const std::vector<std::wstring> lines = Lines(list.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 2), L"\t2");
    EXPECT_EQ(lines[1], L"1\tU+0042\tB\t0\t-\t0\t0\t-");
    EXPECT_EQ(lines[2], L"2\tU+0043\tC\t0\t-\t0\t0\t-");

    const std::wstring folder = scratch.Path() + L"\\extracted";
    const tools_test::ProgramRun extract = RunPictureTool({L"extract", library, folder});
    EXPECT_EQ(extract.nExitCode, 1u);
    EXPECT_EQ(Lines(extract.err), (std::vector<std::wstring>{
                                      L"lumbek-pictures: position 1, U+0042: its strokes will not show (" +
                                          Text(refusal) + L")",
                                      L"lumbek-pictures: position 2, U+0043: damaged: its strokes' entry or data lies outside the library's resources",
                                      L"lumbek-pictures: 2 problems; nothing written",
                                  }));
    EXPECT_FALSE(Exists(folder + L"\\U+0041.gif"));
    EXPECT_FALSE(Exists(folder + L"\\U+0041.json"));
}

// extract writes each character's strokes as U+XXXX.json in the stroke
// files' own spelling, beside its GIF, flat or in block folders; building
// from them gives the same library, byte for byte.
TEST(StrokeCommands, ExtractedStrokeFilesBuildTheSameLibrary)
{
    struct Layout {
        const char* name;
        std::vector<std::wstring> options;
        std::wstring block6C, block41;  // the files' folders within the extract
    };
    // columns: name, extract's options, the folders of U+6C38 and U+0041
    const Layout layouts[] = {
        {"flat", {}, L"", L""},
        {"by block", {L"--by-block"}, L"U+6Cxx\\", L"U+00xx\\"},
    };
    const std::string eternal = RealStrokeFile(L"U+6C38.json");
    ASSERT_FALSE(eternal.empty());
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        ScratchFolder scratch;
        const std::wstring input = PutInput(
            scratch, {{L"A.gif", FixtureGif(L"red_3x5")}, {L"A.json", kTwoStrokes}, {L"\u6C38.json", eternal}});
        const std::wstring library = scratch.Path() + L"\\mirta.dll";
        ASSERT_EQ(RunPictureTool({L"build", library, input}).nExitCode, 0u);
        const std::wstring folder = scratch.Path() + L"\\extracted";
        std::vector<std::wstring> arguments = {L"extract"};
        arguments.insert(arguments.end(), layout.options.begin(), layout.options.end());
        arguments.insert(arguments.end(), {library, folder});
        const tools_test::ProgramRun extract = RunPictureTool(arguments);
        EXPECT_EQ(extract.nExitCode, 0u) << ::testing::PrintToString(extract.err);
        EXPECT_EQ(extract.out, L"extracted 1 pictures and 2 stroke files to " + folder + L"\n");

        EXPECT_EQ(ReadFileBytes(folder + L"\\" + layout.block41 + L"U+0041.gif"), FixtureGif(L"red_3x5"));
        pictures::CharStrokes strokes;
        ASSERT_EQ(pictures::ReadStrokeJson(kTwoStrokes, sizeof(kTwoStrokes) - 1, &strokes), StrokeRefusal::None);
        EXPECT_EQ(ReadFileBytes(folder + L"\\" + layout.block41 + L"U+0041.json"), pictures::WriteStrokeJson(strokes));
        // The data's file comes back as it was: its spelling is the
        // canonical one.
        EXPECT_EQ(ReadFileBytes(folder + L"\\" + layout.block6C + L"U+6C38.json"), eternal);

        const std::wstring rebuilt = scratch.Path() + L"\\rebuilt.dll";
        const tools_test::ProgramRun build = RunPictureTool({L"build", rebuilt, folder});
        EXPECT_EQ(build.nExitCode, 0u) << ::testing::PrintToString(build.err);
        EXPECT_EQ(ReadFileBytes(rebuilt), ReadFileBytes(library));

        // Extracting again into the same folder overwrites nothing: the
        // stroke files are counted with the pictures.
        const tools_test::ProgramRun again = RunPictureTool(arguments);
        EXPECT_EQ(again.nExitCode, 1u);
        EXPECT_EQ(Lines(again.err).at(0).rfind(L"lumbek-pictures: files exist already in " + folder + L": 3 of the", 0), 0u)
            << ::testing::PrintToString(again.err);
    }
}

}  // namespace

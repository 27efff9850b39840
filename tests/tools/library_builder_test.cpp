// The picture-library builder's code: the names it takes, the module it
// writes as the system loads it, and a library in use left alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures/library_format.h"
#include "res/resource.h"
#include "tests/support/paths.h"
#include "tests/support/picture_fixtures.h"
#include "tests/tools/program_run.h"
#include "tools/picture_library/commands/library_builder.h"

namespace {

using test_support::FixtureGif;
using test_support::ScratchFolder;
using tools_test::PartialFilesBeside;

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<unsigned char> BytesOf(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// One small distinct picture for each of the characters 1..nCharacters.
std::vector<picture_library::PictureFile> Numbered(size_t nCharacters)
{
    std::vector<picture_library::PictureFile> pictures;
    for (size_t p = 0; p < nCharacters; ++p)
        pictures.push_back({static_cast<wchar_t>(p + 1), L"", BytesOf("picture " + std::to_string(p))});
    return pictures;
}

// The bytes of a module's resource; empty when there is none.
std::string ResourceOf(HMODULE hModule, const wchar_t* pszType, const wchar_t* pszName)
{
    HRSRC hInfo = FindResourceW(hModule, pszName, pszType);
    const char* pData = hInfo != nullptr ? static_cast<const char*>(LockResource(LoadResource(hModule, hInfo))) : nullptr;
    return pData != nullptr ? std::string(pData, SizeofResource(hModule, hInfo)) : std::string();
}

TEST(PictureFileName, IsOneCharacterOrItsCodePoint)
{
    struct Case {
        const wchar_t* pszName;
        bool bAccepted;
        wchar_t ch;
    };
    // columns: file name, accepted, character
    const Case cases[] = {
        {L"\u6C38.gif", true, L'\u6C38'},
        {L"U+6C38.gif", true, L'\u6C38'},
        {L"u+41.gif", true, L'A'},
        {L"U+FFFF.gif", true, L'\uFFFF'},
        {L"A.GIF", true, L'A'},
        {L"U.gif", true, L'U'},
        {L"+.gif", true, L'+'},
        {L"U+0000.gif", false, 0},
        {L"U+10000.gif", false, 0},
        {L"U+.gif", false, 0},
        {L"U+12G4.gif", false, 0},
        {L"ab.gif", false, 0},
        {L"\U00020000.gif", false, 0},  // two UTF-16 units
        {L".gif", false, 0},
        {L"\u6C38.png", false, 0},
        {L"\u6C38", false, 0},
    };
    for (const Case& c : cases) {
        wchar_t ch = 0;
        const bool bAccepted = picture_library::CharacterOfFileName(c.pszName, &ch);
        EXPECT_EQ(bAccepted, c.bAccepted) << ::testing::PrintToString(std::wstring(c.pszName));
        if (bAccepted && c.bAccepted) {
            EXPECT_EQ(static_cast<int>(ch), static_cast<int>(c.ch)) << ::testing::PrintToString(std::wstring(c.pszName));
        }
    }
}

// Stroke files are named as pictures are, with ".json"; a GIF's name is
// no stroke file's, nor the other way round.
TEST(StrokeFileName, IsOneCharacterOrItsCodePoint)
{
    struct Case {
        const wchar_t* pszName;
        bool bStrokes;  // CharacterOfStrokeFileName accepts it
        bool bBeyond;   // NamesCharacterBeyondTheBmp
        wchar_t ch;
    };
    // columns: file name, a stroke file's name, beyond U+FFFF, character
    const Case cases[] = {
        {L"\u6C38.json", true, false, L'\u6C38'},
        {L"U+6C38.json", true, false, L'\u6C38'},
        {L"u+41.JSON", true, false, L'A'},
        {L"U+FFFF.json", true, false, L'\uFFFF'},
        {L"U+0000.json", false, false, 0},
        {L"package.json", false, false, 0},
        {L".json", false, false, 0},
        {L"\u6C38.gif", false, false, 0},
        {L"\u6C38.json.gif", false, false, 0},
        {L"\U00020000.json", false, true, 0},
        {L"U+20000.json", false, true, 0},
        {L"U+110000.json", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.pszName)));
        wchar_t ch = 0;
        EXPECT_EQ(picture_library::CharacterOfStrokeFileName(c.pszName, &ch), c.bStrokes);
        EXPECT_EQ(static_cast<int>(ch), static_cast<int>(c.ch));
        EXPECT_EQ(picture_library::NamesCharacterBeyondTheBmp(c.pszName), c.bBeyond);
        if (c.bStrokes) {
            EXPECT_FALSE(picture_library::CharacterOfFileName(c.pszName, &ch)) << "a GIF's name";
        }
    }
}

// Loaded as an ordinary module as well as mapped as data: no code of it
// runs, and its resources are found either way. Its version resource is the
// one windres writes from the same script (the empty library's).
TEST(PictureLibraryBuilder, LibraryLoadsAsAModuleWithTheVersionWindresWrites)
{
    ScratchFolder scratch;
    const std::wstring library = scratch.Path() + L"\\mirta.dll";
    ASSERT_TRUE(test_support::BuildPictureLibrary(library, {{L'A', L"red_3x5"}, {L'\u6C38', L"blue_9x9"}}));
    const std::wstring windresLibrary = test_support::ProgramFolder() + L"\\picture_library_template.dll";

    HMODULE hTemplate = LoadLibraryExW(windresLibrary.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(hTemplate, nullptr);
    const std::string windresVersion = ResourceOf(hTemplate, RT_VERSION, MAKEINTRESOURCEW(1));
    FreeLibrary(hTemplate);
    ASSERT_FALSE(windresVersion.empty());

    const DWORD kLoads[] = {0, LOAD_LIBRARY_AS_DATAFILE, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE};
    for (DWORD nFlags : kLoads) {
        SCOPED_TRACE(nFlags);
        HMODULE hModule = LoadLibraryExW(library.c_str(), nullptr, nFlags);
        ASSERT_NE(hModule, nullptr) << GetLastError();
        EXPECT_EQ(ResourceOf(hModule, pictures::kPictureType, MAKEINTRESOURCEW(pictures::PictureResourceId(1))), FixtureGif(L"blue_9x9"));
        EXPECT_EQ(ResourceOf(hModule, RT_VERSION, MAKEINTRESOURCEW(1)), windresVersion);
        FreeLibrary(hModule);
    }
}

// The library in place may be held by a running host: the new one is not
// moved over it, and the old one stays whole.
TEST(PictureLibraryBuilder, LibraryHeldOpenIsNotReplaced)
{
    ScratchFolder scratch;
    const std::wstring library = scratch.Path() + L"\\mirta.dll";
    ASSERT_TRUE(test_support::BuildPictureLibrary(library, {{L'A', L"red_3x5"}}));
    const std::string before = test_support::ReadFileBytes(library);
    picture_library::Outcome outcome;
    {
        HMODULE hHeld = LoadLibraryExW(library.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(hHeld, nullptr);
        outcome = picture_library::WriteLibrary(library, {{L'B', L"B.gif", BytesOf(FixtureGif(L"green_7x4"))}});
        FreeLibrary(hHeld);
    }
    EXPECT_FALSE(outcome.ok);
    ASSERT_EQ(outcome.problems.size(), 1u);
    // The cause, the system's reason and the remedy.
    EXPECT_EQ(outcome.problems[0].rfind(L"cannot replace " + library + L": ", 0), 0u);
    EXPECT_NE(outcome.problems[0].find(L"; a host that has it open (a program using the plug-in) must close it first"),
              std::wstring::npos)
        << ::testing::PrintToString(outcome.problems[0]);
    EXPECT_EQ(test_support::ReadFileBytes(library), before);
    EXPECT_EQ(PartialFilesBeside(library), std::vector<std::wstring>{});
}

// A destination that cannot be written is named as the maker named it (not
// the partial file the builder writes first), with the system's reason and
// the remedy, and nothing is left behind. (A read-only folder or library
// refuses the same way on Windows; Wine running as root writes them.)
TEST(PictureLibraryBuilder, DestinationThatCannotBeWrittenIsNamedWithTheReason)
{
    ScratchFolder scratch;
    const std::wstring library = scratch.Path() + L"\\no-such-folder\\mirta.dll";
    const picture_library::Outcome outcome =
        picture_library::WriteLibrary(library, {{L'B', L"B.gif", BytesOf(FixtureGif(L"green_7x4"))}});
    ASSERT_EQ(outcome.problems.size(), 1u);
    const std::wstring& message = outcome.problems[0];
    EXPECT_EQ(message.rfind(L"cannot write " + library + L": ", 0), 0u) << ::testing::PrintToString(message);
    const size_t nReasonAt = (L"cannot write " + library + L": ").size();
    const size_t nRemedyAt = message.find(L" (it is written beside it as ");
    ASSERT_NE(nRemedyAt, std::wstring::npos) << ::testing::PrintToString(message);
    EXPECT_GT(nRemedyAt, nReasonAt) << "the system's reason between";
    EXPECT_NE(message.find(L"its folder must be writable"), std::wstring::npos) << ::testing::PrintToString(message);
    EXPECT_EQ(PartialFilesBeside(library), std::vector<std::wstring>{});
}

// Libraries made from bytes in memory take them as given, one per character.
TEST(PictureLibraryBuilder, WritesPicturesFromMemoryInIndexOrder)
{
    ScratchFolder scratch;
    const std::wstring library = scratch.Path() + L"\\mirta.dll";
    const picture_library::Outcome written = picture_library::WriteLibrary(
        library, {{L'\uFF01', L"", BytesOf("not even a picture")}, {L'A', L"", BytesOf("")}, {L'\u4E00', L"", BytesOf("x")}});
    ASSERT_TRUE(written.ok);
    HMODULE hModule = LoadLibraryExW(library.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(hModule, nullptr);
    EXPECT_EQ(ResourceOf(hModule, pictures::kCharIndexType, MAKEINTRESOURCEW(IDR_CHAR_INDEX)),
              test_support::IndexBytes({L'A', 0x4E00, 0xFF01, 0}));
    EXPECT_EQ(ResourceOf(hModule, pictures::kPictureType, MAKEINTRESOURCEW(pictures::PictureResourceId(1))), "x");
    EXPECT_EQ(ResourceOf(hModule, pictures::kPictureType, MAKEINTRESOURCEW(pictures::PictureResourceId(2))), "not even a picture");
    FreeLibrary(hModule);

    const picture_library::Outcome twice =
        picture_library::WriteLibrary(library, {{L'A', L"", BytesOf("1")}, {L'A', L"", BytesOf("2")}});
    EXPECT_FALSE(twice.ok);
}

// Resource ids are 16-bit and start at 100: position 65,435 has id 0xFFFF,
// the last one; a library of one more character is refused whole.
TEST(PictureLibraryBuilder, LastPositionWithAnIdHoldsItsPicture)
{
    constexpr size_t kLastPosition = 0xFFFF - 100;
    struct Case {
        const char* name;
        size_t nCharacters;
        bool bWritten;
    };
    // columns: name, characters, written
    const Case cases[] = {
        {"up to the last id", kLastPosition + 1, true},
        {"one past it", kLastPosition + 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const std::wstring library = scratch.Path() + L"\\mirta.dll";
        const picture_library::Outcome written = picture_library::WriteLibrary(library, Numbered(c.nCharacters));
        EXPECT_EQ(written.ok, c.bWritten);
        ASSERT_EQ(Exists(library), c.bWritten);
        if (!c.bWritten)
            continue;
        HMODULE hModule =
            LoadLibraryExW(library.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(hModule, nullptr);
        EXPECT_EQ(ResourceOf(hModule, pictures::kPictureType, MAKEINTRESOURCEW(0xFFFF)),
                  "picture " + std::to_string(kLastPosition));
        EXPECT_EQ(ResourceOf(hModule, pictures::kPictureType, MAKEINTRESOURCEW(0xFFFE)),
                  "picture " + std::to_string(kLastPosition - 1));
        EXPECT_EQ(ResourceOf(hModule, pictures::kCharIndexType, MAKEINTRESOURCEW(IDR_CHAR_INDEX)).size(),
                  (kLastPosition + 2) * sizeof(WORD));
        FreeLibrary(hModule);
    }
}

// A library in place is replaced whole by the new one, whatever was there
// before: a larger library, or a larger partial file an earlier run left.
TEST(PictureLibraryBuilder, LibraryInPlaceIsReplacedWhole)
{
    struct Case {
        const char* name;
        bool bOldLibrary;
        bool bStalePartial;
    };
    // columns: name, a larger library there, a larger partial file beside it
    const Case cases[] = {
        {"nothing there", false, false},
        {"a larger library there", true, false},
        {"a larger partial file left beside it", false, true},
    };
    const std::vector<picture_library::PictureFile> pictures = {{L'B', L"", BytesOf(FixtureGif(L"green_7x4"))}};
    ScratchFolder fresh;
    ASSERT_TRUE(picture_library::WriteLibrary(fresh.Path() + L"\\fresh.dll", pictures).ok);
    const std::string expected = test_support::ReadFileBytes(fresh.Path() + L"\\fresh.dll");
    ASSERT_FALSE(expected.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const std::wstring library = scratch.Path() + L"\\mirta.dll";
        const std::string larger(expected.size() * 3, 'x');
        if (c.bOldLibrary) {
            ASSERT_TRUE(picture_library::WriteLibrary(library, Numbered(2000)).ok);
            ASSERT_GT(test_support::ReadFileBytes(library).size(), expected.size());
        }
        if (c.bStalePartial) {
            ASSERT_TRUE(test_support::WriteFileBytes(library + L".partial", larger));
        }
        ASSERT_TRUE(picture_library::WriteLibrary(library, pictures).ok);
        EXPECT_EQ(test_support::ReadFileBytes(library), expected);
        EXPECT_EQ(PartialFilesBeside(library), std::vector<std::wstring>{});
    }
}

}  // namespace

// The picture-library builder: what it writes is what the dialog reads, and
// what it refuses leaves nothing behind. The command line is run as a user
// runs it, bin/lumbek-pictures.exe in a process of its own.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "res/resource.h"
#include "tests/support/paths.h"
#include "tests/support/picture_fixtures.h"
#include "tools/picture_library/library_builder.h"

namespace {

using test_support::FixtureGif;
using test_support::ScratchFolder;

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool PutGif(const std::wstring& path, const std::wstring& fixture)
{
    const std::string bytes = FixtureGif(fixture);
    return !bytes.empty() && test_support::WriteFileBytes(path, bytes);
}

// A library's resources as a module mapped as data, the way the dialog maps it.
class MappedLibrary {
public:
    explicit MappedLibrary(const std::wstring& path)
        : m_hModule(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~MappedLibrary()
    {
        if (m_hModule != nullptr)
            FreeLibrary(m_hModule);
    }
    MappedLibrary(const MappedLibrary&) = delete;
    MappedLibrary& operator=(const MappedLibrary&) = delete;

    bool IsOpen() const { return m_hModule != nullptr; }
    // The resource's bytes; bFound false when there is none.
    std::string Resource(const wchar_t* pszType, WORD nId, bool* pbFound = nullptr) const
    {
        HRSRC hInfo = FindResourceW(m_hModule, MAKEINTRESOURCEW(nId), pszType);
        if (pbFound != nullptr)
            *pbFound = hInfo != nullptr;
        if (hInfo == nullptr)
            return std::string();
        HGLOBAL hData = LoadResource(m_hModule, hInfo);
        const char* pData = hData != nullptr ? static_cast<const char*>(LockResource(hData)) : nullptr;
        return pData != nullptr ? std::string(pData, SizeofResource(m_hModule, hInfo)) : std::string();
    }

private:
    HMODULE m_hModule;
};

std::vector<WORD> Units(const std::string& bytes)
{
    std::vector<WORD> units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<WORD>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return units;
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

// The dialog's format: the index sorted by unsigned value and ended by a
// zero unit, GIF 100 + position holding the bytes of that character's file.
TEST(PictureLibraryBuilder, WritesSortedIndexAndGifPerPosition)
{
    ScratchFolder scratch;
    const std::wstring folder = scratch.MakeFolder(L"pictures");
    const std::wstring other = scratch.MakeFolder(L"more");
    struct Input {
        std::wstring path;
        const wchar_t* pszFixture;
        wchar_t ch;
    };
    const std::vector<Input> inputs = {
        {folder + L"\\\uFF01.gif", L"gray_6x3", L'\uFF01'},  {folder + L"\\U+8FD9.gif", L"yellow_5x6", L'\u8FD9'},
        {folder + L"\\A.gif", L"red_3x5", L'A'},             {other + L"\\\u4E00.gif", L"green_7x4", L'\u4E00'},
        {scratch.Path() + L"\\u+e000.gif", L"cyan_4x8", L'\uE000'},
    };
    for (const Input& input : inputs)
        ASSERT_TRUE(PutGif(input.path, input.pszFixture));
    // Files that are not pictures of the folder are passed over.
    ASSERT_TRUE(test_support::WriteFileBytes(folder + L"\\notes.txt", "not a picture"));
    scratch.MakeFolder(L"pictures\\sub.gif");

    std::vector<picture_library::PictureFile> pictures;
    const picture_library::Outcome collected =
        picture_library::CollectPictures({folder, other, scratch.Path() + L"\\u+e000.gif"}, &pictures);
    ASSERT_TRUE(collected.ok) << ::testing::PrintToString(collected.message);
    ASSERT_EQ(pictures.size(), inputs.size());
    const std::wstring library = scratch.Path() + L"\\mirta.dll";
    const picture_library::Outcome written = picture_library::WriteLibrary(
        test_support::ProgramFolder() + L"\\picture_library_template.dll", library, pictures);
    ASSERT_TRUE(written.ok) << ::testing::PrintToString(written.message);
    EXPECT_FALSE(Exists(library + L".partial"));

    // Unsigned order: U+8FD9, U+E000 and U+FF01 come after U+4E00.
    const std::vector<WORD> sorted = {0x0041, 0x4E00, 0x8FD9, 0xE000, 0xFF01, 0};
    MappedLibrary mapped(library);
    ASSERT_TRUE(mapped.IsOpen());
    EXPECT_EQ(Units(mapped.Resource(L"DAT", IDR_CHAR_INDEX)), sorted);
    for (size_t p = 0; p + 1 < sorted.size(); ++p) {
        const Input* pInput = nullptr;
        for (const Input& input : inputs) {
            if (static_cast<WORD>(input.ch) == sorted[p])
                pInput = &input;
        }
        ASSERT_NE(pInput, nullptr);
        EXPECT_EQ(mapped.Resource(L"GIF", static_cast<WORD>(GIF_ID_BASE + p)), FixtureGif(pInput->pszFixture))
            << "position " << p;
    }
    bool bFound = true;
    mapped.Resource(L"GIF", static_cast<WORD>(GIF_ID_BASE + sorted.size() - 1), &bFound);
    EXPECT_FALSE(bFound) << "one GIF per character, no more";

    std::vector<picture_library::IndexEntry> entries;
    ASSERT_TRUE(picture_library::ReadLibrary(library, &entries).ok);
    ASSERT_EQ(entries.size(), sorted.size() - 1);
    for (size_t p = 0; p < entries.size(); ++p) {
        EXPECT_EQ(static_cast<WORD>(entries[p].ch), sorted[p]);
        EXPECT_EQ(entries[p].gifBytes, mapped.Resource(L"GIF", static_cast<WORD>(GIF_ID_BASE + p)).size());
    }
}

// What CollectPictures refuses, with the message a user reads.
TEST(PictureLibraryBuilder, RefusesInputThatCannotMakeALibrary)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::wstring, std::string>> files;  // relative path, content ("gif": a fixture GIF)
        std::vector<std::wstring> inputs;                         // relative to the scratch folder
        size_t nMaxCharacters;
        const wchar_t* pszMessage;                                // the message begins with this
    };
    const size_t kIds = picture_library::kMaxCharacters;
    // columns: name, files, inputs, character limit, message
    const Case cases[] = {
        {"not_a_gif", {{L"a\\A.gif", "PNG? no, text"}}, {L"a"}, kIds, L"not a GIF file: "},
        {"same_character_in_two_folders",
         {{L"a\\\u6C38.gif", "gif"}, {L"b\\\u6C38.gif", "gif"}},
         {L"a", L"b"},
         kIds,
         L"two files for U+6C38: "},
        {"character_and_its_code_point",
         {{L"a\\\u6C38.gif", "gif"}, {L"a\\U+6C38.gif", "gif"}},
         {L"a"},
         kIds,
         L"two files for U+6C38: "},
        {"two_units", {{L"a\\\U00020000.gif", "gif"}}, {L"a"}, kIds, L"not named after one character"},
        {"two_characters", {{L"a\\ab.gif", "gif"}}, {L"a"}, kIds, L"not named after one character"},
        {"u_0000", {{L"a\\U+0000.gif", "gif"}}, {L"a"}, kIds, L"not named after one character"},
        {"more_than_the_ids_allow",
         {{L"a\\A.gif", "gif"}, {L"a\\B.gif", "gif"}, {L"a\\C.gif", "gif"}},
         {L"a"},
         2,
         L"too many characters: 3, resource ids allow 2"},
        {"no_pictures", {{L"a\\notes.txt", "text"}}, {L"a"}, kIds, L"no GIF pictures found"},
        {"missing_input", {}, {L"nothing-here"}, kIds, L"no such file or folder: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        for (const auto& [relative, content] : c.files) {
            const std::wstring path = scratch.Path() + L"\\" + relative;
            scratch.MakeFolder(relative.substr(0, relative.find(L'\\')));
            ASSERT_TRUE(content == "gif" ? PutGif(path, L"red_3x5") : test_support::WriteFileBytes(path, content));
        }
        std::vector<std::wstring> inputs;
        for (const std::wstring& input : c.inputs)
            inputs.push_back(scratch.Path() + L"\\" + input);
        std::vector<picture_library::PictureFile> pictures;
        const picture_library::Outcome outcome = picture_library::CollectPictures(inputs, &pictures, c.nMaxCharacters);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message.rfind(c.pszMessage, 0), 0u) << ::testing::PrintToString(outcome.message);
    }
}

// A run of bin/lumbek-pictures.exe: exit code and what it wrote (UTF-8).
struct ProgramRun {
    DWORD nExitCode = 0xFFFFFFFF;
    std::wstring out;
    std::wstring err;
};

std::wstring FromUtf8(const std::string& bytes)
{
    if (bytes.empty())
        return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
}

std::string ReadAll(HANDLE hPipe)
{
    std::string bytes;
    char buffer[4096];
    DWORD nRead = 0;
    while (ReadFile(hPipe, buffer, sizeof(buffer), &nRead, nullptr) && nRead > 0)
        bytes.append(buffer, nRead);
    return bytes;
}

ProgramRun RunBuilder(const std::vector<std::wstring>& arguments)
{
    const std::wstring program = test_support::ProgramFolder() + L"\\lumbek-pictures.exe";
    std::wstring commandLine = L"\"" + program + L"\"";
    for (const std::wstring& argument : arguments)
        commandLine += L" \"" + argument + L"\"";

    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE hOutRead = nullptr, hOutWrite = nullptr, hErrRead = nullptr, hErrWrite = nullptr;
    ProgramRun run;
    if (!CreatePipe(&hOutRead, &hOutWrite, &inherit, 0) || !CreatePipe(&hErrRead, &hErrWrite, &inherit, 0))
        return run;
    SetHandleInformation(hOutRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(hErrRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = hOutWrite;
    startup.hStdError = hErrWrite;
    PROCESS_INFORMATION process{};
    const BOOL bStarted = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                         CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    CloseHandle(hOutWrite);
    CloseHandle(hErrWrite);
    if (bStarted) {
        std::string err;
        std::thread errReader([&] { err = ReadAll(hErrRead); });
        const std::string out = ReadAll(hOutRead);
        errReader.join();
        WaitForSingleObject(process.hProcess, 60000);
        GetExitCodeProcess(process.hProcess, &run.nExitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        run.out = FromUtf8(out);
        run.err = FromUtf8(err);
    }
    CloseHandle(hOutRead);
    CloseHandle(hErrRead);
    return run;
}

TEST(PictureLibraryCommand, BuildsAndListsALibrary)
{
    ScratchFolder scratch;
    const std::wstring folder = scratch.MakeFolder(L"pictures");
    ASSERT_TRUE(PutGif(folder + L"\\\u6C38.gif", L"blue_9x9"));
    ASSERT_TRUE(PutGif(folder + L"\\U+0041.gif", L"red_3x5"));
    ASSERT_TRUE(PutGif(scratch.Path() + L"\\U+FF01.gif", L"gray_6x3"));
    const std::wstring library = scratch.MakeFolder(L"plugin") + L"\\mirta.dll";

    const ProgramRun build = RunBuilder({L"build", library, folder, scratch.Path() + L"\\U+FF01.gif"});
    EXPECT_EQ(build.nExitCode, 0u) << ::testing::PrintToString(build.err);
    EXPECT_EQ(build.out, L"wrote " + library + L": 3 characters\n");
    EXPECT_EQ(build.err, L"");
    EXPECT_FALSE(Exists(library + L".partial"));

    const ProgramRun list = RunBuilder({L"list", library});
    EXPECT_EQ(list.nExitCode, 0u) << ::testing::PrintToString(list.err);
    // position, code point, character, GIF bytes
    const std::wstring expected = L"0\tU+0041\tA\t" + std::to_wstring(FixtureGif(L"red_3x5").size()) + L"\n" +
                                  L"1\tU+6C38\t\u6C38\t" + std::to_wstring(FixtureGif(L"blue_9x9").size()) + L"\n" +
                                  L"2\tU+FF01\t\uFF01\t" + std::to_wstring(FixtureGif(L"gray_6x3").size()) + L"\n";
    EXPECT_EQ(list.out, expected);
}

// A refused build exits non-zero with its reason on stderr, and leaves an
// existing library as it was and no partial file.
TEST(PictureLibraryCommand, RefusalsLeaveNothingHalfWritten)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::wstring, std::string>> files;  // in the input folder; "gif": a fixture GIF
        DWORD nExitCode;
        const wchar_t* pszError;  // stderr begins with this
    };
    // columns: name, input files, exit code, error
    const Case cases[] = {
        {"not_a_gif", {{L"A.gif", "GIF? no"}}, 1, L"lumbek-pictures: not a GIF file: "},
        {"two_files_one_character", {{L"\u6C38.gif", "gif"}, {L"U+6C38.gif", "gif"}}, 1,
         L"lumbek-pictures: two files for U+6C38: "},
        {"name_of_two_units", {{L"\U00020000.gif", "gif"}}, 1, L"lumbek-pictures: not named after one character"},
        {"u_0000", {{L"U+0000.gif", "gif"}}, 1, L"lumbek-pictures: not named after one character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const std::wstring folder = scratch.MakeFolder(L"pictures");
        for (const auto& [name, content] : c.files)
            ASSERT_TRUE(content == "gif" ? PutGif(folder + L"\\" + name, L"red_3x5")
                                         : test_support::WriteFileBytes(folder + L"\\" + name, content));
        const std::wstring library = scratch.Path() + L"\\mirta.dll";
        ASSERT_TRUE(test_support::WriteFileBytes(library, "the library of yesterday"));

        const ProgramRun run = RunBuilder({L"build", library, folder});
        EXPECT_EQ(run.nExitCode, c.nExitCode);
        EXPECT_EQ(run.err.rfind(c.pszError, 0), 0u) << ::testing::PrintToString(run.err);
        EXPECT_EQ(run.out, L"");
        EXPECT_EQ(test_support::ReadFileBytes(library), "the library of yesterday");
        EXPECT_FALSE(Exists(library + L".partial"));
    }
}

TEST(PictureLibraryCommand, WrongUseAndNonLibraries)
{
    ScratchFolder scratch;
    const std::wstring text = scratch.Path() + L"\\mirta.dll";
    ASSERT_TRUE(test_support::WriteFileBytes(text, "MZ, but no module"));
    struct Case {
        const char* name;
        std::vector<std::wstring> arguments;
        DWORD nExitCode;
        const wchar_t* pszError;  // stderr begins with this
    };
    // columns: name, arguments, exit code, error
    const Case cases[] = {
        {"no_arguments", {}, 2, L"lumbek-pictures: usage: "},
        {"build_without_inputs", {L"build", text}, 2, L"lumbek-pictures: usage: "},
        {"unknown_command", {L"make", text, text}, 2, L"lumbek-pictures: usage: "},
        {"list_of_a_non_library", {L"list", text}, 1, L"lumbek-pictures: not a library: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunBuilder(c.arguments);
        EXPECT_EQ(run.nExitCode, c.nExitCode);
        EXPECT_EQ(run.err.rfind(c.pszError, 0), 0u) << ::testing::PrintToString(run.err);
        EXPECT_EQ(run.out, L"");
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
    std::vector<picture_library::PictureFile> pictures = {
        {L'B', L"B.gif", std::vector<unsigned char>(4, 'x')}};
    picture_library::Outcome outcome;
    {
        MappedLibrary held(library);
        ASSERT_TRUE(held.IsOpen());
        const std::string gif = FixtureGif(L"green_7x4");
        pictures[0].data.assign(gif.begin(), gif.end());
        outcome = picture_library::WriteLibrary(test_support::ProgramFolder() + L"\\picture_library_template.dll",
                                                library, pictures);
    }
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message.rfind(L"cannot move the library into place: ", 0), 0u)
        << ::testing::PrintToString(outcome.message);
    EXPECT_EQ(test_support::ReadFileBytes(library), before);
    EXPECT_FALSE(Exists(library + L".partial"));
}

}  // namespace

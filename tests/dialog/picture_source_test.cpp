// Which picture source the dialog opens, and its copy of the character index.

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "dialog/picture_source.h"
#include "framework/movable_block.h"
#include "tests/support/paths.h"
#include "tests/support/picture_fixtures.h"
#include "pictures/library_format.h"
#include "pictures/picture_check.h"
#include "res/resource.h"
#include "tests/support/process_memory.h"
#include "lumbek.h"

namespace {

using test_support::BaseFolder;
using test_support::IndexBytes;

enum class Library {
    None,
    OneChar,       // 'A' red_3x5
    TwoChars,      // 'A' green_7x4, 'B' cyan_4x8
    NoIndex,       // the builder's empty library: no "DAT" 5000
    EmptyIndex,    // "DAT" 5000 of 0 bytes (made by the resource compiler)
    NoTerminator,  // 'A', U+4E00 without the zero unit
    OddSize,       // 'A', U+4E00 and one more byte
    NotPe,         // not a module at all
    NoOptionalHeader,  // OneChar with its optional header's size set to 0
    UnitsAfterTerminator,  // 'A', U+4E00, the zero unit, then 'B'
    PastTheBound,  // 70,000 units 1 to 65,535, then 1, 2, ... again: no zero unit
    Refusing,      // a module whose entry point fails every load; index "A"
    OldLayout,     // linked with its data off the file's pages: 'A' red_3x5, 'B' cyan_4x8
};

// Writes plugin\<name> of the base folder as the kind says.
void WriteLibrary(const BaseFolder& base, const wchar_t* pszName, Library kind)
{
    const std::wstring path = base.Plugin(pszName);
    const std::wstring bin = test_support::ProgramFolder() + L"\\";
    const std::string unterminated = IndexBytes({0x0041, 0x4E00});
    switch (kind) {
    case Library::None:
        return;
    case Library::OneChar:
        ASSERT_TRUE(test_support::BuildPictureLibrary(path, {{L'A', L"red_3x5"}}));
        return;
    case Library::TwoChars:
        ASSERT_TRUE(test_support::BuildPictureLibrary(path, {{L'A', L"green_7x4"}, {L'B', L"cyan_4x8"}}));
        return;
    case Library::NoIndex:
        ASSERT_TRUE(CopyFileW((bin + L"picture_library_template.dll").c_str(), path.c_str(), FALSE));
        return;
    case Library::EmptyIndex:
        ASSERT_TRUE(CopyFileW((bin + L"empty_index_library.dll").c_str(), path.c_str(), FALSE));
        return;
    case Library::NoTerminator:
    case Library::OddSize:
        ASSERT_TRUE(test_support::BuildPictureLibrary(path, {{L'A', L"red_3x5"}, {L'\u4E00', L"green_7x4"}}));
        ASSERT_TRUE(test_support::SetLibraryResource(path, pictures::kCharIndexType, IDR_CHAR_INDEX,
                                                     kind == Library::OddSize ? unterminated + '\x01' : unterminated));
        return;
    case Library::Refusing:
        ASSERT_TRUE(CopyFileW((bin + L"refusing_library.dll").c_str(), path.c_str(), FALSE));
        return;
    case Library::OldLayout:
        ASSERT_TRUE(CopyFileW((bin + L"old_layout_library.dll").c_str(), path.c_str(), FALSE));
        return;
    case Library::NotPe:
        ASSERT_TRUE(test_support::WriteFileBytes(path, "MZ, and no module follows"));
        return;
    case Library::NoOptionalHeader: {
        ASSERT_TRUE(test_support::BuildPictureLibrary(path, {{L'A', L"red_3x5"}}));
        // 4 MiB more, so that what the loader keeps of it shows.
        ASSERT_TRUE(test_support::SetLibraryResource(path, pictures::kPictureType, pictures::PictureResourceId(1), std::string(4 << 20, 'x')));
        std::string bytes = test_support::ReadFileBytes(path);
        ASSERT_GT(bytes.size(), 0x40u);
        const size_t nSizeAt = static_cast<unsigned char>(bytes[0x3C]) + 4 + 16;
        bytes[nSizeAt] = bytes[nSizeAt + 1] = '\0';
        ASSERT_TRUE(test_support::WriteFileBytes(path, bytes));
        return;
    }
    case Library::UnitsAfterTerminator:
        ASSERT_TRUE(test_support::BuildPictureLibrary(path, {{L'A', L"red_3x5"}, {L'\u4E00', L"green_7x4"}}));
        ASSERT_TRUE(test_support::SetLibraryResource(path, L"DAT", IDR_CHAR_INDEX,
                                                     IndexBytes({0x0041, 0x4E00, 0, 0x0042})));
        return;
    case Library::PastTheBound: {
        ASSERT_TRUE(test_support::BuildPictureLibrary(path, {{L'A', L"red_3x5"}, {L'\u4E00', L"green_7x4"}}));
        std::vector<WORD> units;
        for (unsigned u = 1; u <= 70000; ++u)
            units.push_back(static_cast<WORD>((u - 1) % 0xFFFF + 1));
        ASSERT_TRUE(test_support::SetLibraryResource(path, L"DAT", IDR_CHAR_INDEX, IndexBytes(units)));
        return;
    }
    }
}

// A picture's own bytes as read.
std::string OwnBytes(const PictureRead& read)
{
    const CMovableBlockLock lock(read.own.Get());
    if (lock.Bytes() == nullptr)
        return std::string();
    return std::string(static_cast<const char*>(lock.Bytes()), read.nOwnBytes);
}

TEST(PictureSource, FirstLibraryThatOpensElseFolderMode)
{
    struct Case {
        const char* name;
        Library mirta;
        Library sovel;
        const wchar_t* pszOpened;  // file of m_hPictureLib, null: none
        std::string index;         // the index copy's bytes, empty: no copy
        const wchar_t* pszChar;
        const wchar_t* pszPicture;  // fixture shown first
        bool bTrailingBackslash = false;
    };
    const std::string oneChar = IndexBytes({0x0041, 0});
    const std::string twoChars = IndexBytes({0x0041, 0x0042, 0});
    const std::string unterminated = IndexBytes({0x0041, 0x4E00});
    // The format's bound: 65,536 units and the terminator.
    const std::string bounded = [] {
        std::vector<WORD> units;
        for (unsigned u = 1; u <= 65537; ++u)
            units.push_back(static_cast<WORD>((u - 1) % 0xFFFF + 1));
        return IndexBytes(units);
    }();
    // The folder's blank.gif is black_2x7.
    // columns: name, mirta.dll, sovel.dll, library opened, index copy, character, picture, base ends with "\"
    const Case cases[] = {
        {"first_only", Library::OneChar, Library::None, LUMBEK_PICTURE_LIBRARY, oneChar, L"A", L"red_3x5"},
        {"second_only", Library::None, Library::TwoChars, LUMBEK_FALLBACK_PICTURE_LIBRARY, twoChars, L"B", L"cyan_4x8"},
        {"both_first_wins", Library::OneChar, Library::TwoChars, LUMBEK_PICTURE_LIBRARY, oneChar, L"A", L"red_3x5"},
        {"first_without_index_second_not_tried", Library::NoIndex, Library::TwoChars, LUMBEK_PICTURE_LIBRARY, "", L"A",
         L"black_2x7"},
        {"mapped_as_data_so_its_code_never_runs", Library::Refusing, Library::TwoChars, LUMBEK_PICTURE_LIBRARY, oneChar, L"A",
         L"black_2x7"},
        {"first_not_a_module", Library::NotPe, Library::TwoChars, LUMBEK_FALLBACK_PICTURE_LIBRARY, twoChars, L"A", L"green_7x4"},
        {"neither_folder_mode", Library::None, Library::None, nullptr, "", L"A", L"black_2x7"},
        {"neither_opens", Library::NotPe, Library::NotPe, nullptr, "", L"A", L"black_2x7"},
        {"empty_index", Library::EmptyIndex, Library::None, LUMBEK_PICTURE_LIBRARY, "", L"A", L"black_2x7"},
        {"index_without_terminator", Library::NoTerminator, Library::None, LUMBEK_PICTURE_LIBRARY, unterminated, L"\u4E00",
         L"green_7x4"},
        {"index_of_odd_size", Library::OddSize, Library::None, LUMBEK_PICTURE_LIBRARY, unterminated, L"\u4E00",
         L"green_7x4"},
        {"index_copied_to_its_first_terminator", Library::UnitsAfterTerminator, Library::None, LUMBEK_PICTURE_LIBRARY,
         IndexBytes({0x0041, 0x4E00, 0}), L"\u4E00", L"green_7x4"},
        {"index_copied_to_the_formats_bound", Library::PastTheBound, Library::None, LUMBEK_PICTURE_LIBRARY, bounded,
         L"\x0001", L"red_3x5"},
        // Refused before the loader sees it, which would keep a view of it.
        {"first_without_optional_header", Library::NoOptionalHeader, Library::TwoChars, LUMBEK_FALLBACK_PICTURE_LIBRARY, twoChars,
         L"A", L"green_7x4"},
        {"old_layout_still_opens", Library::OldLayout, Library::None, LUMBEK_PICTURE_LIBRARY, twoChars, L"B", L"cyan_4x8"},
        {"base_with_trailing_backslash", Library::OneChar, Library::None, LUMBEK_PICTURE_LIBRARY, oneChar, L"A", L"red_3x5",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseFolder base;
        WriteLibrary(base, LUMBEK_PICTURE_LIBRARY, c.mirta);
        WriteLibrary(base, LUMBEK_FALLBACK_PICTURE_LIBRARY, c.sovel);
        ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"black_2x7"));
        const CString strBasePath = (base.Path() + (c.bTrailingBackslash ? L"\\" : L"")).c_str();

        CPictureSource source;
        source.Open(strBasePath);
        EXPECT_EQ(source.m_bFolderMode, c.pszOpened == nullptr);
        EXPECT_EQ(test_support::MappedFileName(source.m_hPictureLib.Get()), c.pszOpened != nullptr ? c.pszOpened : L"");
        EXPECT_EQ(source.m_pCharIndex != nullptr, !c.index.empty());
        EXPECT_EQ(source.m_hCharIndex.IsValid(), !c.index.empty());
        if (source.m_pCharIndex != nullptr && source.m_hCharIndex.IsValid()) {
            EXPECT_EQ(GlobalSize(source.m_hCharIndex.Get()), c.index.size()) << "a block of exactly the index's size";
            EXPECT_EQ(source.m_nCharIndexUnits, c.index.size() / 2) << "whole units, not bytes";
            EXPECT_EQ(GlobalFlags(source.m_hCharIndex.Get()) & GMEM_LOCKCOUNT, 1u) << "locked while the source is open";
            EXPECT_EQ(std::memcmp(source.m_pCharIndex, c.index.data(), c.index.size()), 0);
            MEMORY_BASIC_INFORMATION info{};
            VirtualQuery(source.m_pCharIndex, &info, sizeof(info));
            EXPECT_EQ(info.Type, DWORD{MEM_PRIVATE}) << "a copy, not the library's resource memory";
        }
        PictureRead read;
        bool bBlank = false;
        ASSERT_TRUE(source.Read(strBasePath, c.pszChar, &read, &bBlank));
        EXPECT_EQ(OwnBytes(read), test_support::FixtureGif(c.pszPicture));
        EXPECT_EQ(bBlank, std::wstring(c.pszPicture) == L"black_2x7");
        source.Close();
        EXPECT_FALSE(source.m_hPictureLib.IsValid());
        EXPECT_EQ(source.m_pCharIndex, nullptr);
        EXPECT_FALSE(source.m_hCharIndex.IsValid());
        EXPECT_EQ(source.m_nCharIndexUnits, 0u);
        EXPECT_EQ(test_support::MappedViewsOf(LUMBEK_PICTURE_LIBRARY), 0);
        EXPECT_EQ(test_support::MappedViewsOf(LUMBEK_FALLBACK_PICTURE_LIBRARY), 0);
    }
}

// Committed bytes of the whole address space.
unsigned long long CommittedBytes()
{
    unsigned long long nBytes = 0;
    test_support::ForEachRegion([&](const MEMORY_BASIC_INFORMATION& region) {
        if (region.State == MEM_COMMIT)
            nBytes += region.RegionSize;
    });
    return nBytes;
}

// The loader keeps a view of a library whose headers it refuses (about
// 3 MB a load under Wine 8): such a library is refused before it.
TEST(PictureSource, ALibraryTheLoaderWouldRefuseCostsNothing)
{
    BaseFolder base;
    WriteLibrary(base, LUMBEK_PICTURE_LIBRARY, Library::NoOptionalHeader);
    ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"black_2x7"));
    auto open = [&] {
        CPictureSource source;
        source.Open(base.Path().c_str());
        const bool bFolderMode = source.m_bFolderMode;
        source.Close();
        return bFolderMode;
    };
    ASSERT_TRUE(open());
    const unsigned long long nBefore = CommittedBytes();
    constexpr int kOpens = 5;
    for (int i = 0; i < kOpens; ++i)
        ASSERT_TRUE(open());
    const long long nGrowth = static_cast<long long>(CommittedBytes() - nBefore);
    EXPECT_LT(nGrowth, 256 * 1024) << kOpens << " sources committed " << nGrowth << " bytes more";
}

// A sparse file of the size given, a real picture at its start and zeros
// after it: false when it cannot be made.
bool WriteSparsePicture(const std::wstring& path, unsigned long long nBytes)
{
    const std::string gif = test_support::FixtureGif(L"red_3x5");
    const CScopedFile file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD nWritten = 0;
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(nBytes);
    return file.IsValid() && WriteFile(file.Get(), gif.data(), static_cast<DWORD>(gif.size()), &nWritten, nullptr) &&
           nWritten == gif.size() && SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(file.Get());
}

// Whether the file was read since its last access was set back to 2001:
// the file system stamps the access at the read (relatime updates a stamp
// older than the file's last change).
class ReadSince {
public:
    explicit ReadSince(const std::wstring& path) : m_path(path) {}

    bool SetBack() const
    {
        const CScopedFile file(CreateFileW(m_path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
        return file.IsValid() && SetFileTime(file.Get(), nullptr, &kLongAgo, nullptr);
    }
    bool WasRead() const
    {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        return GetFileAttributesExW(m_path.c_str(), GetFileExInfoStandard, &data) &&
               CompareFileTime(&data.ftLastAccessTime, &kLongAgo) != 0;
    }

private:
    // 2001-01-01, long before the file was written.
    static constexpr FILETIME kLongAgo{0xC89DC000u, 0x01C07385u};
    std::wstring m_path;
};

// A picture file larger than any picture may be is refused from its size,
// before a byte of it is read (or 64 MiB and more allocated for it); one at
// the bound is read.
TEST(PictureSource, FolderFileOverTheBoundIsRefusedUnread)
{
    struct Case {
        const char* name;
        unsigned long long nBytes;
        bool bRead;
    };
    // columns: name, file size, read
    const Case cases[] = {
        {"at the bound", pictures::kMaxPictureBytes, true},
        {"one byte past it", pictures::kMaxPictureBytes + 1, false},
        {"past 4 GiB", (1ull << 32) + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::ScratchFolder scratch;
        const std::wstring picture = scratch.Path() + L"\\A.gif";
        ASSERT_TRUE(WriteSparsePicture(picture, c.nBytes));
        const ReadSince since(picture);
        ASSERT_TRUE(since.SetBack());
        ASSERT_FALSE(since.WasRead());
        PictureRead read;
        const bool bShown = ReadPictureFile(picture.c_str(), &read);
        EXPECT_EQ(since.WasRead(), c.bRead);
        if (!c.bRead) {
            EXPECT_FALSE(bShown);
            EXPECT_FALSE(read.own.IsValid());
        }
    }
}

// The one test that pins literal values; every other test uses the names.
// The format is what libraries already carry, the caption what people and
// drivers look for, the bounds and their texts what library makers read:
// changed here, libraries made before would show nothing, or the tools
// would say one thing and the plug-in do another.
// The bytes of a picture as the source read them, for comparing.
// The source on its own, through its interface: a library's picture, else
// the folder's file of the character, else blank.gif; folder mode when no
// library maps.
TEST(PictureSource, ReadsTheLibraryElseTheFolderElseBlank)
{
    BaseFolder base;
    ASSERT_TRUE(test_support::BuildPictureLibrary(base.Plugin(LUMBEK_PICTURE_LIBRARY), {{L'A', L"red_3x5"}}));
    ASSERT_TRUE(base.AddFolderPicture(L"A.gif", L"gray_6x3"));
    ASSERT_TRUE(base.AddFolderPicture(L"B.gif", L"green_7x4"));
    ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"cyan_4x8"));

    // columns: folder mode, the character, the fixture read, whether it is blank.gif
    struct Row {
        bool bFolderMode;
        const wchar_t* pszChar;
        const wchar_t* pszFixture;
        bool bBlank;
    };
    const Row rows[] = {
        {false, L"A", L"red_3x5", false},
        {false, L"B", L"green_7x4", false},
        {false, L"C", L"cyan_4x8", true},
        {true, L"A", L"gray_6x3", false},
        {true, L"C", L"cyan_4x8", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << (row.bFolderMode ? "folder mode, " : "library, ") << row.pszChar);
        CPictureSource source;
        if (row.bFolderMode)
            source.m_bFolderMode = true;
        else
            source.Open(base.Path().c_str());
        ASSERT_EQ(source.m_bFolderMode, row.bFolderMode);
        EXPECT_EQ(source.m_hPictureLib.IsValid(), !row.bFolderMode);
        PictureRead read;
        bool bBlank = false;
        ASSERT_TRUE(source.Read(base.Path().c_str(), row.pszChar, &read, &bBlank));
        EXPECT_EQ(bBlank, row.bBlank);
        EXPECT_EQ(OwnBytes(read), test_support::FixtureGif(row.pszFixture));
        EXPECT_TRUE(read.decoder.IsValid());
        source.Close();
        EXPECT_FALSE(source.m_hPictureLib.IsValid());
        EXPECT_EQ(source.m_pCharIndex, nullptr);
        EXPECT_FALSE(source.m_hCharIndex.IsValid());
    }

    // No library to map: folder mode from the start.
    BaseFolder folderOnly;
    ASSERT_TRUE(folderOnly.AddFolderPicture(L"B.gif", L"green_7x4"));
    CPictureSource source;
    source.Open(folderOnly.Path().c_str());
    EXPECT_TRUE(source.m_bFolderMode);
    PictureRead read;
    bool bBlank = true;
    ASSERT_TRUE(source.Read(folderOnly.Path().c_str(), L"B", &read, &bBlank));
    EXPECT_FALSE(bBlank);
    EXPECT_EQ(OwnBytes(read), test_support::FixtureGif(L"green_7x4"));
    EXPECT_FALSE(source.Read(folderOnly.Path().c_str(), L"C", &read, &bBlank)) << "no blank.gif either";
}

TEST(PinnedValues, AreTheOnesLibrariesPeopleAndDriversKnow)
{
    EXPECT_EQ(IDR_CHAR_INDEX, 5000);
    EXPECT_EQ(GIF_ID_BASE, 100);
    EXPECT_EQ(pictures::PictureResourceId(0), 100);
    EXPECT_EQ(pictures::PictureResourceId(65435), 0xFFFF);
    EXPECT_STREQ(pictures::kCharIndexType, L"DAT");
    EXPECT_STREQ(pictures::kPictureType, L"GIF");
    EXPECT_EQ(pictures::kLastPositionWithId, 65435u);
    EXPECT_EQ(pictures::kMaxLibraryCharacters, 65436u);
    EXPECT_EQ(pictures::kMaxCharIndexUnits, 65537u);
    static_assert(std::size(kPictureLibraryNames) == 2, "the library and its fallback");
    EXPECT_STREQ(kPictureLibraryNames[0], L"mirta.dll");
    EXPECT_STREQ(kPictureLibraryNames[1], L"sovel.dll");
    EXPECT_STREQ(kDialogCaption, L"Tarvo\u67E5\u8BE2");

    EXPECT_EQ(pictures::kMaxPictureSide, 1024u);
    EXPECT_EQ(pictures::kMaxPicturePixels, 1024ull * 1024ull);
    EXPECT_EQ(pictures::kMaxPictureFrames, 1024u);
    EXPECT_EQ(pictures::kMaxPictureBytes, size_t{64} << 20);
    using pictures::PictureRefusal;
    // columns: refusal, its text
    const struct {
        PictureRefusal refusal;
        const wchar_t* text;
    } reasons[] = {
        {PictureRefusal::None, L"fits the bounds"},
        {PictureRefusal::Empty, L"empty"},
        {PictureRefusal::TooManyBytes, L"more than 64 MiB of data"},
        {PictureRefusal::UnknownFormat, L"not a GIF or BMP picture"},
        {PictureRefusal::Truncated, L"cut off before its end"},
        {PictureRefusal::Malformed, L"damaged structure"},
        {PictureRefusal::TooLarge, L"larger than 1024 x 1024 pixels, or more pixels than that in all its frames"},
        {PictureRefusal::TooManyFrames, L"more than 1024 frames"},
    };
    for (const auto& reason : reasons)
        EXPECT_EQ(pictures::DescribePictureRefusal(reason.refusal), reason.text);
}

}  // namespace

// Loading a character's picture: the index search, the library's GIF
// resources, the picture folder, decoding, and what the holder keeps.

#include <gtest/gtest.h>

#include <ole2.h>
#include <olectl.h>

#include <cstring>

#include <string>
#include <vector>

#include "image/picture_decoding.h"
#include "dialog/picture_source.h"
#include "tests/support/compose_probe.h"
#include "tests/support/free_slots.h"
#include "tests/support/host_harness.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/pixels.h"
#include "tests/support/process_memory.h"
#include "pictures/library_format.h"
#include "lumbek.h"
#include "tools/picture_library/commands/library_builder.h"

namespace {

using test_support::BaseFolder;
using test_support::ComposeProbe;
using test_support::FixtureGifSize;

// A picture the holder has before a load: a failed load leaves it there.
constexpr SIZE kSentinelSize = {13, 11};
constexpr wchar_t kUnchanged[] = L"unchanged";
// A failed load with a host window empties the holder: a picture of another
// character must not stay beside this character's description.
constexpr wchar_t kNothing[] = L"nothing";

// One load as a test sees it.
struct Load {
    bool bResult = false;
    SIZE size = {0, 0};
    bool bSentinelKept = false;
    bool bSentinelDeleted = false;
    bool bHeld = false;
};

// Gives the holder the sentinel picture, then loads pszChar.
Load LoadAfterSentinel(CCompose& d, const wchar_t* pszChar)
{
    HBITMAP hSentinel = CreateBitmap(kSentinelSize.cx, kSentinelSize.cy, 1, 32, nullptr);
    d.m_image.Attach(hSentinel, IMG_BITMAP | IMG_OWNED);
    d.m_strChar = pszChar;
    Load load;
    load.bResult = d.LoadCharPicture();
    load.size = d.m_image.m_size;
    load.bSentinelKept = d.m_image.m_hImage == hSentinel;
    load.bSentinelDeleted = GetObjectType(hSentinel) == 0;
    load.bHeld = d.m_image.m_hImage != nullptr;
    return load;
}

struct LoadCase {
    const char* name;
    const wchar_t* pszChar;     // m_strChar
    bool bResult;               // LoadCharPicture's result
    const wchar_t* pszPicture;  // the fixture now held, kNothing or kUnchanged
    bool bStrokes = false;      // the pane plays strokes (and holds no picture)
    bool bCopiesGif = false;    // with strokes: a GIF's bytes kept for copying
};

// Checks one row: the result, the picture held, and that the previous one
// was deleted exactly when it was replaced.
void ExpectLoad(CCompose& d, const LoadCase& c)
{
    SCOPED_TRACE(c.name);
    const Load load = LoadAfterSentinel(d, c.pszChar);
    EXPECT_EQ(load.bResult, c.bResult);
    const bool bUnchanged = std::wstring(c.pszPicture) == kUnchanged;
    const bool bNothing = std::wstring(c.pszPicture) == kNothing;
    const SIZE expected = bUnchanged ? kSentinelSize : bNothing ? SIZE{0, 0} : FixtureGifSize(c.pszPicture);
    EXPECT_EQ(load.bHeld, !bNothing);
    EXPECT_EQ(load.size.cx, expected.cx);
    EXPECT_EQ(load.size.cy, expected.cy);
    EXPECT_EQ(load.bSentinelKept, bUnchanged);
    EXPECT_EQ(load.bSentinelDeleted, !bUnchanged);
    EXPECT_EQ(d.m_pane.Strokes() != nullptr, c.bStrokes);
    if (c.bStrokes)
        EXPECT_EQ(d.m_pane.PictureBytes() > 0, c.bCopiesGif);
}

// Runs a dialog on base (m_strChar empty at first) and the rows inside it.
void RunRows(const BaseFolder& base, HWND hHost, const std::vector<LoadCase>& cases)
{
    ComposeProbe dialog;
    dialog.m_hHostWnd = hHost;
    dialog.m_strBasePath = base.Path().c_str();
    bool bInspected = false;
    dialog.m_inspect = [&](ComposeProbe& d) {
        bInspected = true;
        for (const LoadCase& c : cases)
            ExpectLoad(d, c);
    };
    dialog.Run();
    EXPECT_TRUE(bInspected) << "the dialog did not initialise";
}

class PictureLoading : public ::testing::Test {
protected:
    test_support::HostWindow m_host;
};

// The library's index, in unsigned order: A R U+4E00 U+6C38 U+8FD9 U+D840
// U+FF01 at positions 0 to 6; R's GIF is corrupt. The folder has R.gif
// (framed_40x20) and blank.gif (black_2x7).
TEST_F(PictureLoading, LibraryPictureByIndexPosition)
{
    BaseFolder base;
    const std::wstring library = base.Plugin(LUMBEK_PICTURE_LIBRARY);
    ASSERT_TRUE(test_support::BuildPictureLibrary(
        library, {{L'\uFF01', L"gray_6x3"}, {L'\u8FD9', L"yellow_5x6"}, {L'A', L"red_3x5"}, {L'R', L"white_8x2"},
                  {L'\u4E00', L"green_7x4"}, {L'\u6C38', L"blue_9x9"}, {L'\xD840', L"cyan_4x8"}}));
    ASSERT_TRUE(test_support::SetLibraryResource(library, pictures::kPictureType, pictures::PictureResourceId(1), "GIF89a, then nothing that decodes"));
    ASSERT_TRUE(base.AddFolderPicture(L"R.gif", L"framed_40x20"));
    ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"black_2x7"));

    // columns: name, character, result, picture held
    RunRows(base, m_host.Hwnd(),
            {
                {"position_0_is_gif_100", L"A", true, L"red_3x5"},
                {"last_position_is_gif_106", L"\uFF01", true, L"gray_6x3"},
                {"below_0x8000", L"\u4E00", true, L"green_7x4"},
                {"middle", L"\u6C38", true, L"blue_9x9"},
                {"from_0x8000_sorts_after", L"\u8FD9", true, L"yellow_5x6"},
                {"non_bmp_never_by_its_first_unit", L"\U00020000", true, L"black_2x7"},
                {"corrupt_library_gif_fails_without_folder", L"R", false, kNothing},
                {"not_in_index_gives_blank", L"Z", true, L"black_2x7"},
                {"empty_character_gives_blank", L"", true, L"black_2x7"},
                {"after_a_failure_loads_again", L"A", true, L"red_3x5"},
            });
}

TEST_F(PictureLoading, IndexEntryWithoutGifGoesToFolder)
{
    BaseFolder base;
    const std::wstring library = base.Plugin(LUMBEK_PICTURE_LIBRARY);
    ASSERT_TRUE(test_support::BuildPictureLibrary(library, {{L'A', L"red_3x5"}}));
    // B at position 1 has no GIF 101.
    ASSERT_TRUE(test_support::SetLibraryResource(library, pictures::kCharIndexType, IDR_CHAR_INDEX, test_support::IndexBytes({'A', 'B', 0})));
    ASSERT_TRUE(base.AddFolderPicture(L"B.gif", L"framed_40x20"));
    ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"black_2x7"));
    // columns: name, character, result, picture held
    RunRows(base, m_host.Hwnd(),
            {
                {"gif_missing_gives_own_file", L"B", true, L"framed_40x20"},
                {"the_other_is_in_the_library", L"A", true, L"red_3x5"},
            });
}

// A library with strokes, as the builder writes it from GIFs and stroke
// files: strokes are shown instead of the GIF, which is kept for copying,
// from the library or the character's own folder file; blank.gif never
// stands beside strokes.
TEST_F(PictureLoading, StrokesAreShownAndTheGifKeptForCopying)
{
    BaseFolder base;
    test_support::ScratchFolder sources;
    const char kStroke[] = "{\"strokes\": [\"M 120 700 L 860 690 L 850 640 Z\"], \"medians\": [[[125, 675], [855, 665]]]}";
    for (const wchar_t* pszName : {L"A.json", L"B.json", L"C.json"})
        ASSERT_TRUE(test_support::WriteFileBytes(sources.Path() + L"\\" + pszName, kStroke));
    ASSERT_TRUE(test_support::WriteFileBytes(sources.Path() + L"\\A.gif", test_support::FixtureGif(L"red_3x5")));
    const std::wstring library = base.Plugin(LUMBEK_PICTURE_LIBRARY);
    picture_library::ProgressLine progress(false);
    size_t nCharacters = 0;
    ASSERT_TRUE(picture_library::BuildLibrary({sources.Path()}, library, {}, &progress, &nCharacters).ok);
    ASSERT_EQ(nCharacters, 3u);
    ASSERT_TRUE(base.AddFolderPicture(L"B.gif", L"framed_40x20"));
    ASSERT_TRUE(base.AddFolderPicture(L"D.gif", L"framed_40x20"));
    ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"black_2x7"));
    // columns: name, character, result, picture held, strokes, GIF kept
    RunRows(base, m_host.Hwnd(),
            {
                {"strokes_beside_library_gif", L"A", true, kNothing, true, true},
                {"strokes_beside_folder_gif", L"B", true, kNothing, true, true},
                {"strokes_alone_without_blank", L"C", true, kNothing, true, false},
                {"no_strokes_gif_as_before", L"D", true, L"framed_40x20"},
                {"no_strokes_no_gif_blank", L"E", true, L"black_2x7"},
                {"strokes_again", L"A", true, kNothing, true, true},
            });
}

// A library's index holds one unit a character, so a character beyond
// U+FFFF is never looked up there: an entry for its high surrogate (which
// no build writes) would stand for all 1,024 characters that share it and
// hide their files. Each has its own file, else blank.gif; a lone half is
// no character and has the file of characters no name can hold.
TEST_F(PictureLoading, CharacterBeyondTheBmpHasItsOwnFileNeverALibraryEntry)
{
    BaseFolder base;
    ASSERT_TRUE(test_support::BuildPictureLibrary(base.Plugin(LUMBEK_PICTURE_LIBRARY),
                                                  {{L'A', L"red_3x5"}, {L'\xD840', L"cyan_4x8"}}));
    ASSERT_TRUE(base.AddFolderPicture(L"\U00020400.gif", L"blue_9x9"));
    ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"black_2x7"));
    // columns: name, character, result, picture held
    RunRows(base, m_host.Hwnd(),
            {
                {"pair_of_an_indexed_surrogate_without_file", L"\U00020000", true, L"black_2x7"},
                {"last_pair_of_that_surrogate", L"\U000203FF", true, L"black_2x7"},
                {"pair_with_its_own_file", L"\U00020400", true, L"blue_9x9"},
                {"lone_high_surrogate_in_index", L"\xD840", true, L"black_2x7"},
                {"character_beside_it", L"A", true, L"red_3x5"},
            });
}

TEST_F(PictureLoading, OneEntryIndex)
{
    BaseFolder base;
    ASSERT_TRUE(test_support::BuildPictureLibrary(base.Plugin(LUMBEK_PICTURE_LIBRARY), {{L'\u6C38', L"blue_9x9"}}));
    ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"black_2x7"));
    // columns: name, character, result, picture held
    RunRows(base, m_host.Hwnd(),
            {
                {"the_one_character", L"\u6C38", true, L"blue_9x9"},
                {"below_it", L"A", true, L"black_2x7"},
                {"above_it", L"\uFF01", true, L"black_2x7"},
            });
}

// Positions past 0xFFFF - 100 have no resource id: such a character is not
// taken from GIF 100 + position cut to 16 bits, but from the folder.
TEST_F(PictureLoading, PositionsBeyondResourceIdsGoToFolder)
{
    BaseFolder base;
    const std::wstring library = base.Plugin(LUMBEK_PICTURE_LIBRARY);
    ASSERT_TRUE(test_support::BuildPictureLibrary(library, {{L'\x01', L"red_3x5"}}));  // GIF 100 is red
    // Sorted, with repeats: unit 2 alone at 65435 (GIF 0xFFFF), unit 4 alone
    // at 65536 (100 + 65536 cut to 16 bits would be GIF 100).
    std::vector<WORD> units(65435, 1);
    units.push_back(2);
    units.insert(units.end(), 100, 3);
    units.push_back(4);
    units.push_back(0);
    ASSERT_EQ(units.size(), 65538u);
    ASSERT_TRUE(test_support::SetLibraryResource(library, pictures::kCharIndexType, IDR_CHAR_INDEX, test_support::IndexBytes(units)));
    ASSERT_TRUE(test_support::SetLibraryResource(library, pictures::kPictureType, 0xFFFF, test_support::FixtureGif(L"blue_9x9")));
    ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"black_2x7"));

    // columns: name, character, result, picture held
    RunRows(base, m_host.Hwnd(),
            {
                {"last_position_with_an_id", L"\x02", true, L"blue_9x9"},
                {"position_65536", L"\x04", true, L"black_2x7"},
                {"positions_past_the_ids", L"\x03", true, L"black_2x7"},
            });
}

// Folder mode: the character's own file, else blank.gif. The stem is the
// character where a file name may hold it; others look for ".gif".
TEST_F(PictureLoading, FolderModeFiles)
{
    BaseFolder withBlank;
    ASSERT_TRUE(withBlank.AddFolderPicture(L"\u6C38.gif", L"blue_9x9"));
    ASSERT_TRUE(withBlank.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"black_2x7"));
    ASSERT_TRUE(withBlank.AddFolderPicture(L".gif", L"white_8x2"));
    ASSERT_TRUE(withBlank.AddFolderPicture(L"\U00020000.gif", L"green_7x4"));
    // columns: name, character, result, picture held
    RunRows(withBlank, m_host.Hwnd(),
            {
                {"own_file", L"\u6C38", true, L"blue_9x9"},
                {"pair_is_named_whole", L"\U00020000", true, L"green_7x4"},
                {"other_pair_without_file_gives_blank", L"\U00020001", true, L"black_2x7"},
                {"lone_high_surrogate_uses_empty_stem", L"\xD840", true, L"white_8x2"},
                {"no_own_file_gives_blank", L"Z", true, L"black_2x7"},
                {"reserved_character_uses_empty_stem", L"?", true, L"white_8x2"},
                {"control_character_uses_empty_stem", L"\x01", true, L"white_8x2"},
                {"surrogate_uses_empty_stem", L"\xDC00", true, L"white_8x2"},
                {"empty_character_uses_empty_stem", L"", true, L"white_8x2"},
            });

    BaseFolder withoutBlank;
    ASSERT_TRUE(withoutBlank.AddFolderPicture(L"\u6C38.gif", L"blue_9x9"));
    RunRows(withoutBlank, m_host.Hwnd(),
            {
                {"own_file_without_blank", L"\u6C38", true, L"blue_9x9"},
                {"neither_file", L"Z", false, kNothing},
            });
}

TEST(PictureFileStem, IsTheCharacterWhereAFileNameMayHoldIt)
{
    struct Case {
        const wchar_t* pszChar;
        const wchar_t* pszStem;
    };
    // columns: character, stem
    const Case cases[] = {
        {L"\u6C38", L"\u6C38"}, {L"A", L"A"}, {L" ", L" "}, {L".", L"."}, {L"\x7F", L""}, {L"\x1F", L""},
        {L"\\", L""}, {L"/", L""}, {L":", L""}, {L"*", L""}, {L"?", L""}, {L"\"", L""}, {L"<", L""},
        {L">", L""}, {L"|", L""}, {L"\xD800", L""}, {L"\xDFFF", L""}, {L"\uE000", L"\uE000"}, {L"", L""},
        {L"\U00020000", L"\U00020000"}, {L"\U0010FFFF", L"\U0010FFFF"}, {L"\xDC00\xD800", L""},
        {L"\xD840" L"A", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(PictureFileStem(c.pszChar)), c.pszStem) << "U+" << std::hex << static_cast<int>(c.pszChar[0]);
}

// What the system's picture loader makes of the bytes: PICTYPE_*, or
// PICTYPE_UNINITIALIZED when it decodes nothing.
SHORT DecodedPictureType(const std::string& bytes)
{
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (hBlock == nullptr)
        return PICTYPE_UNINITIALIZED;
    std::memcpy(GlobalLock(hBlock), bytes.data(), bytes.size());
    GlobalUnlock(hBlock);
    CScopedComPtr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(hBlock, TRUE, stream.Put()))) {
        GlobalFree(hBlock);
        return PICTYPE_UNINITIALIZED;
    }
    CScopedComPtr<IPicture> picture;
    SHORT nType = PICTYPE_UNINITIALIZED;
    if (SUCCEEDED(OleLoadPicture(stream.Get(), static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                                 reinterpret_cast<void**>(picture.Put()))) &&
        picture.IsValid())
        picture.Get()->get_Type(&nType);
    return nType;
}

// A placeable metafile of one empty record: the picture loader decodes it to
// a metafile picture.
std::string PlaceableMetafile()
{
    auto word = [](unsigned v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
    std::string header = word(0xCDD7) + word(0x9AC6) + word(0) + word(0) + word(0) + word(100) + word(100) +
                         word(1440) + word(0) + word(0);
    unsigned nChecksum = 0;
    for (size_t i = 0; i < 20; i += 2)
        nChecksum ^= static_cast<unsigned char>(header[i]) | (static_cast<unsigned char>(header[i + 1]) << 8);
    header += word(nChecksum);
    // METAHEADER: type 1, 9 words, version 0x300, 12 words in all, no objects, largest record 3 words, 0.
    const std::string body = word(1) + word(9) + word(0x300) + word(12) + word(0) + word(0) + word(3) + word(0) +
                             word(0) + word(3) + word(0) + word(0);
    return header + body;
}

// An icon: the picture loader decodes it, but it is not a bitmap.
std::string OnePixelIcon()
{
    std::string bytes("\0\0\1\0\1\0\1\1\0\0\1\0\x20\0\x30\0\0\0\x16\0\0\0", 22);
    std::string header(40, '\0');
    header[0] = 40;
    header[4] = 1;    // width 1
    header[8] = 2;    // height 2: colour and mask
    header[12] = 1;   // planes
    header[14] = 32;  // bits
    return bytes + header + std::string("\x00\x00\xFF\x00", 4) + std::string(4, '\0');
}

CScopedMovableBlock BlockOf(const std::string& bytes)
{
    CScopedMovableBlock block(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    std::memcpy(GlobalLock(block.Get()), bytes.data(), bytes.size());
    GlobalUnlock(block.Get());
    return block;
}

// Pictures that decode to something other than a bitmap never reach the
// holder, and the picture object that owns them is let go: nothing of them
// stays in the GDI table or on the heap.
TEST(PictureDecoding, PicturesThatAreNotBitmapsAreRefusedAndReleased)
{
    struct Case {
        const char* name;
        std::string bytes;
        SHORT nType;  // what the loader decodes it to
    };
    // columns: name, data, picture type
    const Case cases[] = {
        {"icon", OnePixelIcon(), PICTYPE_ICON},
        {"metafile", PlaceableMetafile(), PICTYPE_METAFILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(DecodedPictureType(c.bytes), c.nType) << "the data must decode, or the row proves nothing";
        EXPECT_EQ(DecodePictureBlock(BlockOf(c.bytes), static_cast<DWORD>(c.bytes.size())), nullptr);
        const int nFreeBefore = test_support::FreeGdiSlots();
        const size_t nHeapBefore = test_support::HeapBusyBytes();
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(DecodePictureBlock(BlockOf(c.bytes), static_cast<DWORD>(c.bytes.size())), nullptr);
        EXPECT_EQ(test_support::FreeGdiSlots(), nFreeBefore);
        // 50 pictures kept would be far above the heap's own bookkeeping.
        EXPECT_LT(test_support::HeapBusyBytes(), nHeapBefore + 4096);
    }
}

// A folder file that exists is the one used: when it cannot be read or
// decoded, the load fails and blank.gif is not tried.
TEST_F(PictureLoading, FolderFileThatCannotBeUsedFails)
{
    const std::string icon = OnePixelIcon();
    struct Case {
        const char* name;
        std::string content;  // of 永.gif; "<dir>" makes it a folder
    };
    // columns: name, content of the character's file
    const Case cases[] = {
        {"empty_file", ""},
        {"not_a_picture", "this is text, not a GIF"},
        {"truncated_gif", test_support::FixtureGif(L"framed_40x20").substr(0, 40)},
        {"icon_refused_before_decoding", icon},
        {"metafile_refused_before_decoding", PlaceableMetafile()},
        {"directory", "<dir>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseFolder base;
        ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"black_2x7"));
        if (c.content == "<dir>") {
            ASSERT_TRUE(CreateDirectoryW(base.Compose(L"\u6C38.gif").c_str(), nullptr));
        } else {
            ASSERT_TRUE(test_support::WriteFileBytes(base.Compose(L"\u6C38.gif"), c.content));
        }
        RunRows(base, m_host.Hwnd(), {{c.name, L"\u6C38", false, kNothing}});
    }
}

TEST_F(PictureLoading, FolderFileIsReadWithReadSharing)
{
    struct Case {
        const char* name;
        DWORD nShareMode;  // of another open handle on the file
        bool bResult;
    };
    // columns: name, how another reader holds the file, result
    const Case cases[] = {
        {"another_reader", FILE_SHARE_READ, true},
        {"held_exclusively", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseFolder base;
        ASSERT_TRUE(base.AddFolderPicture(L"\u6C38.gif", L"blue_9x9"));
        ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"black_2x7"));
        HANDLE hHeld = CreateFileW(base.Compose(L"\u6C38.gif").c_str(), GENERIC_READ, c.nShareMode, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
        RunRows(base, m_host.Hwnd(), {{c.name, L"\u6C38", c.bResult, c.bResult ? L"blue_9x9" : kNothing}});
        CloseHandle(hHeld);
    }
}

TEST_F(PictureLoading, NoHostWindowLoadsNothing)
{
    BaseFolder base;
    ASSERT_TRUE(test_support::BuildPictureLibrary(base.Plugin(LUMBEK_PICTURE_LIBRARY), {{L'A', L"red_3x5"}}));
    ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"black_2x7"));
    ComposeProbe dialog;
    dialog.m_strChar = L"A";
    dialog.m_strBasePath = base.Path().c_str();
    HANDLE hFirst = reinterpret_cast<HANDLE>(1);
    dialog.m_inspect = [&](ComposeProbe& d) {
        hFirst = d.m_image.m_hImage;
        ExpectLoad(d, {"no_host_window", L"A", false, kUnchanged});
    };
    dialog.Run();
    EXPECT_EQ(hFirst, nullptr) << "not even the first picture";
}

// The holder gets a DIB section of its own, which outlives the decoder's
// picture object; loading again replaces it, leaving exactly one bitmap.
TEST_F(PictureLoading, HolderOwnsExactlyOneDecodedBitmap)
{
    BaseFolder base;
    ASSERT_TRUE(test_support::BuildPictureLibrary(base.Plugin(LUMBEK_PICTURE_LIBRARY), {{L'A', L"red_3x5"}}));
    const int nSlotsBefore = test_support::FreeGdiSlots();
    HANDLE hLast = nullptr;
    {
        ComposeProbe dialog;
        dialog.m_hHostWnd = m_host.Hwnd();
        dialog.m_strChar = L"A";
        dialog.m_strBasePath = base.Path().c_str();
        dialog.m_inspect = [&](ComposeProbe& d) {
            HANDLE hFirst = d.m_image.m_hImage;
            ASSERT_NE(hFirst, nullptr);
            DIBSECTION dib{};
            ASSERT_EQ(GetObjectW(hFirst, sizeof(dib), &dib), static_cast<int>(sizeof(dib))) << "a DIB section";
            EXPECT_EQ(dib.dsBm.bmWidth, 3);
            EXPECT_EQ(dib.dsBm.bmHeight, 5);
            HDC hDC = CreateCompatibleDC(nullptr);
            HGDIOBJ hOld = SelectObject(hDC, hFirst);
            EXPECT_PIXEL(hDC, 0, 0, RGB(255, 0, 0));
            EXPECT_PIXEL(hDC, 2, 4, RGB(255, 0, 0));
            SelectObject(hDC, hOld);
            DeleteDC(hDC);

            const int nSlotsHolding = test_support::FreeGdiSlots();
            EXPECT_TRUE(d.LoadCharPicture());
            EXPECT_TRUE(d.LoadCharPicture());
            EXPECT_EQ(test_support::FreeGdiSlots(), nSlotsHolding) << "bitmaps left by two loads";
            EXPECT_EQ(GetObjectType(hFirst), 0u) << "the first picture was not deleted";
            hLast = d.m_image.m_hImage;
            EXPECT_EQ(GetObjectType(hLast), DWORD{OBJ_BITMAP});
        };
        dialog.Run();
        EXPECT_EQ(GetObjectType(hLast), DWORD{OBJ_BITMAP}) << "the holder keeps its picture after the window";
    }
    EXPECT_EQ(GetObjectType(hLast), 0u) << "the dialog object deletes its picture";
    EXPECT_EQ(test_support::FreeGdiSlots(), nSlotsBefore) << "GDI objects left by the run";
}

}  // namespace

// Bad input through the real plug-in, as one table: every argument of query,
// the description, the base directory, the picture library, its index and
// its GIF resources, the folder's files and characters that no file name
// can hold. Each row opens a dialog, must show what the row says in the
// picture pane, close as usual, and leave nothing behind: the table runs
// twice, the second time with the process's holdings read around every row.

#include <gtest/gtest.h>

#include <ole2.h>
#include <olectl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "dialog/lookup_dialog.h"
#include "framework/scoped_handle.h"
#include "pictures/library_format.h"
#include "pictures/picture_check.h"
#include "tests/support/plugin_runs.h"
#include "tests/stress/process_readings.h"
#include "tests/pictures/lzw_codes.h"
#include "tests/support/gif_bytes.h"
#include "tests/support/host_harness.h"
#include "tests/support/paths.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/process_memory.h"
#include "tests/support/resource_entry.h"
#include "lumbek.h"

namespace {

using test_support::BaseFolder;
using test_support::DialogDriver;
using test_support::HostRun;
using test_support::HostWindow;

// What the middle of the pane shows, told by the inner colour of the picture.
enum class Shows {
    Hatch,        // no picture
    Library,      // the library's GIF 100 or 101: framed_600x300
    Folder,       // plugin\compose\中.gif: framed_40x20
    Blank,        // plugin\compose\blank.gif: framed_30x12
    NoStem,       // plugin\compose\.gif, the file of characters no name can hold: framed_20x10
    OtherFormat,  // the PNG or BMP picture: framed_24x24
};

const char* NameOf(Shows shows)
{
    static const char* const kNames[] = {"hatch", "library picture", "folder picture", "blank.gif", ".gif",
                                         "PNG/BMP picture"};
    return kNames[static_cast<int>(shows)];
}

bool LooksLike(COLORREF colour, Shows shows)
{
    switch (shows) {
    case Shows::Hatch:
        return test_support::ShowsNoPicture(colour);
    case Shows::Library:
        return colour == RGB(128, 0, 0);
    case Shows::Folder:
        return colour == RGB(0, 0, 128);
    case Shows::Blank:
        return colour == RGB(0, 128, 0);
    case Shows::NoStem:
        return colour == RGB(0, 128, 128);
    case Shows::OtherFormat:
        return colour == RGB(128, 128, 0);
    }
    return false;
}

// The picture sources of a row's base folder. Every one but FolderMode
// has plugin\mirta.dll in some form; all have the picture folder.
enum class Source {
    Library,                 // index U+4E00 U+6C38 (GIF 100, 101), a well-formed library
    FolderMode,              // no library
    NotPe,                   // mirta.dll is text
    PeWithoutResources,      // mirta.dll is a module with no resources at all
    EmptyIndex,              // "DAT" 5000 of 0 bytes (the dialog tests' library)
    UnsortedIndex,           // U+6C38 U+4E00 U+0041: the probes never meet U+6C38
    IndexWithoutTerminator,  // U+4E00 U+6C38, no zero unit
    OddSizeIndex,            // U+4E00 U+6C38 and one byte more
    IndexPastResourceIds,    // 65,500 units 1, 2, 3 ...: positions from 65,436 have no resource id
    SurrogateEntry,          // U+4E00 U+D840: a half of 𠀀 and its 1,023 neighbours, which is no character
    EmptyGif,                // GIF 100 and 101 of 0 bytes
    TruncatedGif,            // GIF 101 cut after 40 bytes
    RandomGif,               // GIF 101 of random bytes
    PngGif,                  // GIF 101 holds a PNG picture
    BmpGif,                  // GIF 101 holds a BMP picture
    // Entries whose declared range leaves the library: the index's, or GIF 101's.
    IndexSizePastEnd,        // 0x2000 bytes past the end of the image
    IndexSize40000000,       // 0x40000000 bytes
    IndexSizeFFFFFFFF,       // 0xFFFFFFFF bytes
    IndexAddressOutside,     // at the address 0x7FFF0000
    GifSizePastEnd,
    GifSize40000000,
    GifSizeFFFFFFFF,
    GifAddressOutside,
    // GIF 101's language entry declares its data entry 0x7F000000 bytes
    // further on, 2 GiB past the image; the system's resource calls fault there.
    GifDataEntryPast2GiB,
    // GIF 101 declares a huge picture in a few bytes (one pixel of codes).
    GifScreen30000,          // a 30000x30000 screen and frame, whole
    GifScreen30000Cut,       // the same, cut off before its trailer
    GifFrames16000,          // 12 frames of 16000x16000 on a small screen
    GifFrame16000,           // one 16000x16000 frame
    // GIF 101 whose blocks are whole but whose first frame is not.
    GifNoColourTable,        // neither a global nor a local table
    GifAtBoundDataShort,     // a frame at the bound holding one pixel of data
    GifBitFlips,             // framed_600x300 with a bit of every 61st byte of its data flipped
    GifZeroedData,           // ... with its data zeroed
    GifRandomData,           // ... with its data random
    GifIndexPastTable,       // 64x64 of index 3 with a table of two colours, its top-left pixel index 0
    // mirta.dll itself.
    IndexOf3GiBOfZeros,      // the index declares 3 GiB inside a zero-filled virtual section
    OptionalHeaderSize0,     // the optional header's declared size is 0
    // GIF 101 plays, frames of one pixel each (closed while it plays).
    GifFrames1024,           // 1,024 frames of delay 0 on a 64x64 screen
    GifScreen4096Tiny,       // a 4096x4096 screen, past the animation bound, with two 1x1 frames
    GifLoop65535,            // three frames looping 65,535 times
    GifFramesOffScreen,      // frames at the screen's far corner and wholly outside it
    FolderFileIsDirectory,   // folder mode, 中.gif is a folder
    FolderFileLocked,        // folder mode, 中.gif held open by another handle without sharing
    FolderFileSharedReader,  // folder mode, 中.gif held open by another reader that shares reading
    FolderFileEmpty,         // folder mode, 中.gif of 0 bytes
    FolderFileNoise,         // folder mode, 中.gif of 100 MiB of noise
    FolderScreen30000,       // folder mode, 中.gif as GifScreen30000
    FolderScreen30000Cut,    // ... as GifScreen30000Cut
    FolderFrames16000,       // ... as GifFrames16000
    FolderFrame16000,        // ... as GifFrame16000
    // Folder mode, 中.gif is framed_40x20 with a flood the decoder reads
    // far more slowly than the checks walk it; what it is given has none.
    FolderComment4M,         // a comment of 4 M one-byte sub-blocks (8 MB)
    FolderComment16M,        // a comment of 16 M one-byte sub-blocks (32 MB)
    FolderExtensions4M,      // 4 M separate comment extensions (20 MB)
    FolderJunkAfterData30M,  // 30 M one-byte sub-blocks after the end code (60 MB)
};

constexpr Source kLastSource = Source::FolderJunkAfterData30M;

bool IsFolderMode(Source source)
{
    return source == Source::FolderMode || source >= Source::FolderFileIsDirectory;
}

// Pictures that declare what no decoder may be given, or end before their
// end: refused before any decode, they may cost nothing at all.
bool IsRefusedBeforeDecoding(Source source)
{
    return source == Source::EmptyGif || source == Source::TruncatedGif || source == Source::PngGif ||
           (source >= Source::GifScreen30000 && source <= Source::OptionalHeaderSize0) ||
           source >= Source::FolderScreen30000;
}

std::string HugeGif(Source source)
{
    using test_support::MakeGif;
    switch (source) {
    case Source::GifScreen30000:
    case Source::FolderScreen30000:
        return MakeGif(30000, 30000, {{0, 0, 30000, 30000}});
    case Source::GifScreen30000Cut:
    case Source::FolderScreen30000Cut:
        return MakeGif(30000, 30000, {{0, 0, 30000, 30000}}, false);
    case Source::GifFrames16000:
    case Source::FolderFrames16000:
        return MakeGif(64, 64, std::vector<test_support::GifFrame>(12, {0, 0, 16000, 16000}));
    default:
        return MakeGif(64, 64, {{0, 0, 16000, 16000}});
    }
}

// Two-frame and longer animations: MakeGif's frames, and the looping
// application extension when asked.
std::string AnimatedGif(Source source)
{
    using test_support::MakeGif;
    const test_support::GifFrame kPixel = {0, 0, 1, 1};
    switch (source) {
    case Source::GifFrames1024:
        return MakeGif(64, 64, std::vector<test_support::GifFrame>(1024, kPixel));
    case Source::GifScreen4096Tiny:
        return MakeGif(4096, 4096, {kPixel, {4095, 4095, 1, 1}});
    case Source::GifLoop65535: {
        std::string gif = MakeGif(64, 64, {kPixel, {1, 1, 1, 1}, {2, 2, 1, 1}});
        // After the header, the screen and its two-colour table.
        constexpr size_t kAfterGlobalTable = 6 + 7 + 6;
        return gif.insert(kAfterGlobalTable, std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\xFF\xFF\x00", 19));
    }
    default:
        return MakeGif(64, 64, {kPixel, {63, 63, 1, 1}, {64, 0, 1, 1}, {60000, 60000, 1, 1}});
    }
}

enum class Base { Given, Null, Empty, Relative, TooLong, TrailingBackslash };

// Lengths of the description control's text: "\n", two spaces, the text.
constexpr long long kNoText = 3;
constexpr long long kOneUnit = 4;
constexpr long long kUnchecked = -1;

// What one row may add to the process's holdings: nothing but the heap's and
// the address space's own bookkeeping.
const stress::Bounds kRowBounds = [] {
    stress::Bounds bounds;
    bounds.gdiObjects = 0;
    bounds.kernelHandles = 0;
    bounds.movableBlocks = 0;
    bounds.mappedBytes = 0;
    bounds.heapBusyBytes = 4096;
    bounds.privateBytes = 256 * 1024;
    return bounds;
}();

// A row's whole run: opening, a lookup, a paint, closing.
constexpr DWORD kRowMilliseconds = 2000;

struct Row {
    const char* name;
    Source source;
    bool bHost;                  // the host window is given
    const wchar_t* pszChar;      // nullptr: a null pointer
    const char* pszDescription;  // nullptr: a null pointer
    Base base;
    const wchar_t* pszTyped;     // queried from the edit box after opening; nullptr: no query
    Shows shows;
    long long nShownLength;      // of the description control's text; -1: not checked
};

constexpr char kGbkYong[] = "\xD3\xC0";  // 永

std::string Noise(size_t nBytes, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string bytes(nBytes, '\0');
    for (size_t i = 0; i < nBytes; i += 4) {
        const unsigned value = rng();
        for (size_t k = 0; k < 4 && i + k < nBytes; ++k)
            bytes[i + k] = static_cast<char>(value >> (8 * k));
    }
    return bytes;
}

// Where a GIF's first frame's data sub-blocks lie: from the first length
// byte to the empty block.
struct DataSpan {
    size_t at = 0;
    size_t end = 0;
};
DataSpan FirstFrameData(const std::string& gif)
{
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(gif.at(at)); };
    size_t at = 13 + ((byte(10) & 0x80) != 0 ? 3u << ((byte(10) & 7) + 1) : 0);
    while (byte(at) == 0x21) {  // extensions before the frame
        at += 2;
        while (byte(at) != 0)
            at += byte(at) + 1u;
        ++at;
    }
    at += 10 + ((byte(at + 9) & 0x80) != 0 ? 3u << ((byte(at + 9) & 7) + 1) : 0);
    DataSpan span;
    span.at = ++at;  // past the code size
    while (byte(at) != 0)
        at += byte(at) + 1u;
    span.end = at;
    return span;
}

// The GIF with each byte of its first frame's data (not the sub-blocks'
// lengths) replaced by change(its index in the data, the byte).
template <typename Change>
std::string WithImageData(std::string gif, Change change)
{
    const DataSpan span = FirstFrameData(gif);
    size_t nIndex = 0;
    for (size_t at = span.at; at < span.end; at += static_cast<unsigned char>(gif[at]) + 1u) {
        const size_t nLength = static_cast<unsigned char>(gif[at]);
        for (size_t i = 1; i <= nLength; ++i)
            gif[at + i] = change(nIndex++, gif[at + i]);
    }
    return gif;
}

// framed_40x20 with a flood: before its frame (a comment of nBlocks
// one-byte sub-blocks, or nBlocks comments), or after its end code.
enum class Flood { Comment, Extensions, AfterData };
std::string Flooded(Flood flood, size_t nBlocks)
{
    const std::string gif = test_support::FixtureGif(L"framed_40x20");
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(gif.at(at)); };
    const size_t nScreenEnd = 13 + ((byte(10) & 0x80) != 0 ? 3u << ((byte(10) & 7) + 1) : 0);
    std::string blocks;
    switch (flood) {
    case Flood::Comment:
        blocks.reserve(2 * nBlocks + 3);
        blocks += "\x21\xFE";
        for (size_t i = 0; i < nBlocks; ++i)
            blocks += std::string("\x01x", 2);
        blocks += '\0';
        return gif.substr(0, nScreenEnd) + blocks + gif.substr(nScreenEnd);
    case Flood::Extensions:
        blocks.reserve(5 * nBlocks);
        for (size_t i = 0; i < nBlocks; ++i)
            blocks += std::string("\x21\xFE\x01x\0", 5);
        return gif.substr(0, nScreenEnd) + blocks + gif.substr(nScreenEnd);
    case Flood::AfterData:
        break;
    }
    blocks.reserve(2 * nBlocks);
    for (size_t i = 0; i < nBlocks; ++i)
        blocks += std::string("\x01j", 2);
    const size_t nDataEnd = FirstFrameData(gif).end;
    return gif.substr(0, nDataEnd) + blocks + gif.substr(nDataEnd);
}

// A 64x64 GIF with the two-colour table of MakeGif whose pixels are all
// index 3 but the top-left one (index 0, so that the key is a colour of the
// table): whole LZW data, every index but one past the table.
std::string WithIndicesPastTheTable()
{
    const std::string whole = test_support::MakeGif(64, 64, {{0, 0, 64, 64}});
    const size_t nDataAt = 13 + 6 + 10 + 1;  // screen, table, descriptor, code size
    std::vector<unsigned> codes(64 * 64 + 2, 3);
    codes.front() = 4;
    codes[1] = 0;
    codes.back() = 5;
    return whole.substr(0, nDataAt) + pictures_test::PackLzwCodes(2, codes) + "\x3B";
}

// A GIF of one frame at the bound, kMaxPictureSide square, whose data holds
// one pixel: what the decoder would allocate a whole frame for.
std::string AtTheBoundWithOnePixel()
{
    std::string gif = test_support::MakeTinyGif();
    const auto side = static_cast<char>(pictures::kMaxPictureSide & 0xFF);
    const auto sideHigh = static_cast<char>(pictures::kMaxPictureSide >> 8);
    for (size_t at : {size_t{6}, size_t{8}, size_t{13 + 6 + 5}, size_t{13 + 6 + 7}}) {
        gif[at] = side;
        gif[at + 1] = sideHigh;
    }
    return gif;
}

std::string WithoutColourTable(std::string gif)
{
    gif[10] = 0;
    return gif.substr(0, 13) + gif.substr(19);
}

// The library's .rsrc section given a zero-filled tail of 3 GiB, and its
// index declared to lie there, 3 GiB of it: the range is all in the
// library's mapping, but the index holds only zeros.
bool DeclareIndexOf3GiBOfZeros(const std::wstring& library)
{
    test_support::ResourceEntry entry;
    std::string bytes = test_support::ReadFileBytes(library);
    if (!test_support::ReadResourceEntry(library, pictures::kCharIndexType, IDR_CHAR_INDEX, &entry) || bytes.size() < 0x400)
        return false;
    const auto dword = [&](size_t at) {
        return static_cast<DWORD>(static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8) |
                                  (static_cast<unsigned char>(bytes[at + 2]) << 16) |
                                  (static_cast<DWORD>(static_cast<unsigned char>(bytes[at + 3])) << 24));
    };
    const auto put = [&](size_t at, DWORD value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * i));
    };
    const size_t nPe = dword(0x3C);
    const size_t nSections = static_cast<unsigned char>(bytes[nPe + 6]) | (static_cast<unsigned char>(bytes[nPe + 7]) << 8);
    const size_t nOptional = nPe + 24;
    const size_t nTable = nOptional + (static_cast<unsigned char>(bytes[nPe + 20]) | (static_cast<unsigned char>(bytes[nPe + 21]) << 8));
    for (size_t i = 0; i < nSections; ++i) {
        const size_t at = nTable + 40 * i;
        if (bytes.compare(at, 5, ".rsrc") != 0)
            continue;
        constexpr DWORD kTail = 0xC0000000;
        const DWORD nVirtualAddress = dword(at + 12);
        const DWORD nRawEnd = (dword(at + 16) + 0xFFF) & ~DWORD{0xFFF};
        put(at + 8, nRawEnd + kTail);                          // virtual size
        put(nOptional + 56, nVirtualAddress + nRawEnd + kTail);  // image size
        if (!test_support::WriteFileBytes(library, bytes))
            return false;
        entry.nRva = nVirtualAddress + nRawEnd;
        entry.nSize = kTail;
        return test_support::WriteResourceEntry(library, pictures::kCharIndexType, IDR_CHAR_INDEX, entry);
    }
    return false;
}

bool ZeroOptionalHeaderSize(const std::wstring& library)
{
    std::string bytes = test_support::ReadFileBytes(library);
    if (bytes.size() < 0x40)
        return false;
    const size_t nSizeAt = static_cast<unsigned char>(bytes[0x3C]) + 4 + 16;
    bytes[nSizeAt] = bytes[nSizeAt + 1] = '\0';
    return test_support::WriteFileBytes(library, bytes);
}

std::string OtherFormat(const wchar_t* pszFile)
{
    return test_support::ReadFileBytes(test_support::FixturePath(std::wstring(L"formats\\") + pszFile));
}

// A handle that another program would hold on a picture file.
class HeldFile {
public:
    HeldFile() = default;
    HeldFile(const std::wstring& path, DWORD nShareMode)
        : m_hFile(CreateFileW(path.c_str(), GENERIC_READ, nShareMode, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    ~HeldFile()
    {
        if (m_hFile != INVALID_HANDLE_VALUE)
            CloseHandle(m_hFile);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool Held() const { return m_hFile != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
};

bool Replace(const BaseFolder& base, const wchar_t* pszType, WORD nId, const std::string& data)
{
    return test_support::SetLibraryResource(base.Plugin(LUMBEK_PICTURE_LIBRARY), pszType, nId, data);
}

bool ReplaceIndex(const BaseFolder& base, const std::vector<WORD>& units, const std::string& extra = "")
{
    return Replace(base, pictures::kCharIndexType, IDR_CHAR_INDEX, test_support::IndexBytes(units) + extra);
}

// One base folder of each source, made once for both passes.
class Sources {
public:
    static Sources& Get()
    {
        static Sources sources;
        return sources;
    }

    const BaseFolder& Of(Source source) { return *m_bases.at(static_cast<size_t>(source)); }
    // What GIF 101 holds when the row's source replaced it, else empty.
    const std::string& GifOf(Source source) { return m_gifs[source]; }
    bool Ok() const { return m_ok; }
    const std::string& Problem() const { return m_problem; }

private:
    Sources()
    {
        for (int i = 0; i <= static_cast<int>(kLastSource); ++i) {
            m_bases.push_back(std::make_unique<BaseFolder>());
            Make(static_cast<Source>(i), *m_bases.back());
            if (!m_ok) {
                m_problem = "cannot make the base folder of source " + std::to_string(i);
                return;
            }
        }
    }

    void Check(bool ok) { m_ok = m_ok && ok; }

    void Make(Source source, const BaseFolder& base)
    {
        Check(base.AddFolderPicture(L"\u4E2D.gif", L"framed_40x20") &&
              base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"framed_30x12") && base.AddFolderPicture(L".gif", L"framed_20x10"));
        const std::wstring library = base.Plugin(LUMBEK_PICTURE_LIBRARY);
        const bool bLibrary = !IsFolderMode(source) && source != Source::NotPe && source != Source::PeWithoutResources;
        if (bLibrary) {
            Check(test_support::BuildPictureLibrary(
                library, {{L'\u4E00', L"framed_600x300"}, {L'\u6C38', L"framed_600x300"}}));
        }
        const std::wstring folderFile = base.Compose(L"\u4E2D.gif");
        switch (source) {
        case Source::NotPe:
            Check(test_support::WriteFileBytes(library, "MZ but not a library at all"));
            break;
        case Source::PeWithoutResources:
            Check(CopyFileW((test_support::ProgramFolder() + L"\\lumbek_notemplate.dll").c_str(), library.c_str(),
                            FALSE) != FALSE);
            break;
        case Source::EmptyIndex:
            Check(CopyFileW((test_support::ProgramFolder() + L"\\empty_index_library.dll").c_str(), library.c_str(),
                            FALSE) != FALSE);
            break;
        case Source::UnsortedIndex:
            Check(ReplaceIndex(base, {0x6C38, 0x4E00, 0x0041, 0}));
            break;
        case Source::IndexWithoutTerminator:
            Check(ReplaceIndex(base, {0x4E00, 0x6C38}));
            break;
        case Source::SurrogateEntry:
            Check(ReplaceIndex(base, {0x4E00, 0xD840, 0}));
            break;
        case Source::OddSizeIndex:
            Check(ReplaceIndex(base, {0x4E00, 0x6C38}, "A"));
            break;
        case Source::IndexPastResourceIds: {
            std::vector<WORD> units;
            for (unsigned u = 1; u <= 65500; ++u)
                units.push_back(static_cast<WORD>(u));
            units.push_back(0);
            Check(ReplaceIndex(base, units));
            break;
        }
        case Source::EmptyGif:
            Check(CopyFileW((test_support::ProgramFolder() + L"\\empty_gif_library.dll").c_str(), library.c_str(),
                            FALSE) != FALSE);
            break;
        case Source::TruncatedGif:
            Check(SetGif(base, source, test_support::FixtureGif(L"framed_600x300").substr(0, 40)));
            break;
        case Source::RandomGif:
            Check(SetGif(base, source, Noise(4096, 101)));
            break;
        case Source::PngGif:
        case Source::BmpGif: {
            const std::string picture = OtherFormat(source == Source::PngGif ? L"framed_24x24.png" : L"framed_24x24.bmp");
            Check(!picture.empty() && SetGif(base, source, picture));
            break;
        }
        case Source::IndexSizePastEnd:
        case Source::IndexSize40000000:
        case Source::IndexSizeFFFFFFFF:
        case Source::IndexAddressOutside:
            Check(PatchEntry(library, pictures::kCharIndexType, IDR_CHAR_INDEX,
                             static_cast<int>(source) - static_cast<int>(Source::IndexSizePastEnd)));
            break;
        case Source::GifSizePastEnd:
        case Source::GifSize40000000:
        case Source::GifSizeFFFFFFFF:
        case Source::GifAddressOutside:
            Check(PatchEntry(library, pictures::kPictureType, pictures::PictureResourceId(1),
                             static_cast<int>(source) - static_cast<int>(Source::GifSizePastEnd)));
            break;
        case Source::GifDataEntryPast2GiB:
            Check(test_support::MoveDataEntry(library, pictures::kPictureType, pictures::PictureResourceId(1),
                                              0x7F000000));
            break;
        case Source::GifScreen30000:
        case Source::GifScreen30000Cut:
        case Source::GifFrames16000:
        case Source::GifFrame16000:
            Check(SetGif(base, source, HugeGif(source)));
            break;
        case Source::FolderScreen30000:
        case Source::FolderScreen30000Cut:
        case Source::FolderFrames16000:
        case Source::FolderFrame16000:
            Check(test_support::WriteFileBytes(folderFile, HugeGif(source)));
            break;
        case Source::GifNoColourTable:
            Check(SetGif(base, source, WithoutColourTable(test_support::MakeGif(64, 64, {{0, 0, 64, 64}}))));
            break;
        case Source::GifAtBoundDataShort:
            Check(SetGif(base, source, AtTheBoundWithOnePixel()));
            break;
        case Source::GifBitFlips:
            Check(SetGif(base, source, WithImageData(test_support::FixtureGif(L"framed_600x300"), [](size_t i, char c) {
                              return i % 61 == 0 ? static_cast<char>(c ^ 0x10) : c;
                          })));
            break;
        case Source::GifZeroedData:
            Check(SetGif(base, source,
                         WithImageData(test_support::FixtureGif(L"framed_600x300"), [](size_t, char) { return '\0'; })));
            break;
        case Source::GifIndexPastTable:
            Check(SetGif(base, source, WithIndicesPastTheTable()));
            break;
        case Source::GifRandomData: {
            std::mt19937 rng(61);
            Check(SetGif(base, source, WithImageData(test_support::FixtureGif(L"framed_600x300"), [&](size_t, char) {
                              return static_cast<char>(rng());
                          })));
            break;
        }
        case Source::IndexOf3GiBOfZeros:
            Check(DeclareIndexOf3GiBOfZeros(library));
            break;
        case Source::OptionalHeaderSize0:
            Check(ZeroOptionalHeaderSize(library));
            break;
        case Source::FolderComment4M:
            Check(test_support::WriteFileBytes(folderFile, Flooded(Flood::Comment, size_t{4} << 20)));
            break;
        case Source::FolderComment16M:
            Check(test_support::WriteFileBytes(folderFile, Flooded(Flood::Comment, size_t{16} << 20)));
            break;
        case Source::FolderExtensions4M:
            Check(test_support::WriteFileBytes(folderFile, Flooded(Flood::Extensions, size_t{4} << 20)));
            break;
        case Source::FolderJunkAfterData30M:
            Check(test_support::WriteFileBytes(folderFile, Flooded(Flood::AfterData, size_t{30} << 20)));
            break;
        case Source::GifFrames1024:
        case Source::GifScreen4096Tiny:
        case Source::GifLoop65535:
        case Source::GifFramesOffScreen:
            Check(SetGif(base, source, AnimatedGif(source)));
            break;
        case Source::FolderFileIsDirectory:
            Check(DeleteFileW(folderFile.c_str()) && CreateDirectoryW(folderFile.c_str(), nullptr));
            break;
        case Source::FolderFileEmpty:
            Check(test_support::WriteFileBytes(folderFile, ""));
            break;
        case Source::FolderFileNoise:
            Check(test_support::WriteFileBytes(folderFile, Noise(100 << 20, 100)));
            break;
        default:
            break;
        }
    }

    // Rewrites a resource's entry: kind 0 declares 0x2000 bytes past the
    // end of the image, 1 and 2 the sizes 0x40000000 and 0xFFFFFFFF, 3 the
    // address 0x7FFF0000.
    static bool PatchEntry(const std::wstring& library, const wchar_t* pszType, WORD nId, int nKind)
    {
        test_support::ResourceEntry entry;
        if (!test_support::ReadResourceEntry(library, pszType, nId, &entry))
            return false;
        const DWORD kSizes[] = {entry.nImageSize - entry.nRva + 0x2000, 0x40000000, 0xFFFFFFFF};
        if (nKind < 3)
            entry.nSize = kSizes[nKind];
        else
            entry.nRva = 0x7FFF0000;
        return test_support::WriteResourceEntry(library, pszType, nId, entry);
    }

    bool SetGif(const BaseFolder& base, Source source, const std::string& data)
    {
        m_gifs[source] = data;
        return Replace(base, pictures::kPictureType, pictures::PictureResourceId(1), data);
    }

    std::vector<std::unique_ptr<BaseFolder>> m_bases;
    std::map<Source, std::string> m_gifs;
    bool m_ok = true;
    std::string m_problem;
};

// The base directory argument of a row, and the current directory it needs.
class BaseArgument {
public:
    BaseArgument(Base base, const BaseFolder& folder)
    {
        const std::wstring path = folder.Path();
        switch (base) {
        case Base::Given:
            m_text = path;
            break;
        case Base::Null:
            m_bNull = true;
            break;
        case Base::Empty:
            break;
        case Base::Relative: {
            // Relative to the current directory, which the folder's parent becomes.
            const size_t slash = path.find_last_of(L'\\');
            wchar_t szCurrent[MAX_PATH];
            GetCurrentDirectoryW(MAX_PATH, szCurrent);
            m_restore = szCurrent;
            SetCurrentDirectoryW(path.substr(0, slash).c_str());
            m_text = path.substr(slash + 1);
            break;
        }
        case Base::TooLong:
            m_text = path + L"\\" + std::wstring(300, L'x');
            break;
        case Base::TrailingBackslash:
            m_text = path + L"\\";
            break;
        }
    }
    ~BaseArgument()
    {
        if (!m_restore.empty())
            SetCurrentDirectoryW(m_restore.c_str());
    }
    BaseArgument(const BaseArgument&) = delete;
    BaseArgument& operator=(const BaseArgument&) = delete;

    const wchar_t* Get() const { return m_bNull ? nullptr : m_text.c_str(); }

private:
    std::wstring m_text;
    bool m_bNull = false;
    std::wstring m_restore;
};

// Heap bytes that the system's picture loader itself loses on one decode of
// these bytes, measured by decoding them bare. Wine 8 keeps the raster
// buffer of a GIF it fails to decode: 205,092 bytes for a 600x300 screen.
long long LoaderLoss(const std::string& bytes)
{
    if (bytes.empty())
        return 0;
    auto decode = [&] {
        HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(hBlock), bytes.data(), bytes.size());
        GlobalUnlock(hBlock);
        CScopedComPtr<IStream> stream;
        if (FAILED(CreateStreamOnHGlobal(hBlock, TRUE, stream.Put()))) {
            GlobalFree(hBlock);
            return;
        }
        CScopedComPtr<IPicture> picture;
        OleLoadPicture(stream.Get(), static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                       reinterpret_cast<void**>(picture.Put()));
    };
    constexpr int kDecodes = 4;
    decode();
    const auto before = static_cast<long long>(test_support::HeapBusyBytes());
    for (int i = 0; i < kDecodes; ++i)
        decode();
    return (static_cast<long long>(test_support::HeapBusyBytes()) - before) / kDecodes;
}

struct Seen {
    bool ok = false;
    DWORD nMilliseconds = 0;  // from the call to its return
    std::string failure;
    COLORREF colour = CLR_INVALID;
    long long nShownLength = -1;
};

// Opens the dialog as the row says, queries the typed text if any, and
// reads the pane and the description.
Seen RunRow(const Row& row, HostWindow& host)
{
    const BaseFolder& folder = Sources::Get().Of(row.source);
    std::optional<HeldFile> held;
    if (row.source == Source::FolderFileLocked || row.source == Source::FolderFileSharedReader)
        held.emplace(folder.Compose(L"\u4E2D.gif"), row.source == Source::FolderFileLocked ? 0 : FILE_SHARE_READ);
    const BaseArgument base(row.base, folder);
    HWND hHost = row.bHost ? host.Hwnd() : nullptr;
    Seen seen;
    const size_t nNotified = host.Notifications().size();
    bool bQueried = true;
    const ULONGLONG nStart = GetTickCount64();
    const HostRun run = test_support::RunHostCall(
        [&] { return test_support::Plugin().Query()(hHost, row.pszChar, row.pszDescription, base.Get()); },
        [&](DialogDriver& driver) {
            if (row.pszTyped != nullptr) {
                SendMessageTimeoutW(driver.Item(IDC_CHAR), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(row.pszTyped),
                                    SMTO_NORMAL, 2000, nullptr);
                driver.PressKey(VK_RETURN);
                bQueried = DialogDriver::WaitUntil([&] { return host.Notifications().size() > nNotified; });
            }
            test_support::PaintNow(driver);
            seen.colour = test_support::PaneCentre(driver);
            seen.nShownLength = static_cast<long long>(driver.ItemText(IDC_DESCRIPTION).size());
            test_support::CloseWithEscape(driver);
        });
    seen.nMilliseconds = static_cast<DWORD>(GetTickCount64() - nStart);
    const ::testing::AssertionResult ran = test_support::RanAndClosed(run);
    if (!ran) {
        seen.failure = std::string("run: ") + ran.message();
    } else if (!bQueried) {
        seen.failure = "the query of the typed text sent no notification";
    } else {
        seen.ok = true;
    }
    return seen;
}

::testing::AssertionResult ShowsWhatTheRowSays(const Row& row, const Seen& seen)
{
    if (!seen.ok)
        return ::testing::AssertionFailure() << row.name << ": " << seen.failure;
    if (!LooksLike(seen.colour, row.shows)) {
        char colour[16];
        std::snprintf(colour, sizeof(colour), "%06lX", static_cast<unsigned long>(seen.colour));
        return ::testing::AssertionFailure() << row.name << ": the pane shows " << colour << ", not the "
                                             << NameOf(row.shows);
    }
    // A decode of a huge picture holds the host's thread for 12 to 37 s; a
    // whole row, refusals included, takes a fraction of a second.
    if (seen.nMilliseconds > kRowMilliseconds)
        return ::testing::AssertionFailure() << row.name << ": the host's thread was held for " << seen.nMilliseconds
                                             << " ms";
    if (row.nShownLength >= 0 && seen.nShownLength != row.nShownLength)
        return ::testing::AssertionFailure() << row.name << ": description of " << seen.nShownLength
                                             << " units shown, not " << row.nShownLength;
    return ::testing::AssertionSuccess();
}

TEST(BadInput, NoRowCrashesHangsOrLeaksAndEachShowsItsPicture)
{
    ASSERT_NE(test_support::Plugin().Query(), nullptr) << "lumbek.dll or its export is missing";
    ASSERT_TRUE(Sources::Get().Ok()) << Sources::Get().Problem();
    ASSERT_EQ(GetFileAttributesW(L"\\plugin"), INVALID_FILE_ATTRIBUTES)
        << "a \\plugin folder on the current drive would give the null and empty base directories a library";

    // 1 MiB of 永, converted whole: "\n", two spaces, 524,288 units.
    static const std::string kLongDescription = [] {
        std::string bytes;
        for (int i = 0; i < (1 << 19); ++i)
            bytes += kGbkYong;
        return bytes;
    }();
    // A lead byte before a space, bytes no lead byte starts, a lone lead byte at the end.
    static const char kInvalidDescription[] = "\x81 \xFF\xFE\x80\xA0" "abc\x81";

    // columns: name, picture source, host given, character, description, base directory,
    //          edit text queried after opening, what the pane shows, description length
    const Row rows[] = {
        {"null_host", Source::Library, false, L"\u6C38", kGbkYong, Base::Given, nullptr, Shows::Hatch, kOneUnit},
        {"null_char", Source::Library, true, nullptr, kGbkYong, Base::Given, nullptr, Shows::NoStem, kOneUnit},
        {"null_description", Source::Library, true, L"\u6C38", nullptr, Base::Given, nullptr, Shows::Library, kNoText},
        {"null_base", Source::Library, true, L"\u6C38", kGbkYong, Base::Null, nullptr, Shows::Hatch, kOneUnit},
        {"all_null", Source::Library, false, nullptr, nullptr, Base::Null, nullptr, Shows::Hatch, kNoText},
        {"description_of_1_MiB", Source::Library, true, L"\u6C38", kLongDescription.c_str(), Base::Given, nullptr,
         Shows::Library, kNoText + (1 << 19)},
        {"description_invalid_gbk", Source::Library, true, L"\u6C38", kInvalidDescription, Base::Given, nullptr,
         Shows::Library, kUnchecked},
        {"base_empty", Source::Library, true, L"\u6C38", kGbkYong, Base::Empty, nullptr, Shows::Hatch, kOneUnit},
        {"base_relative", Source::Library, true, L"\u6C38", kGbkYong, Base::Relative, nullptr, Shows::Library, kOneUnit},
        {"base_longer_than_max_path", Source::Library, true, L"\u6C38", kGbkYong, Base::TooLong, nullptr,
         Shows::Hatch, kOneUnit},
        {"base_trailing_backslash", Source::Library, true, L"\u6C38", kGbkYong, Base::TrailingBackslash, nullptr,
         Shows::Library, kOneUnit},
        {"library_not_a_pe_file", Source::NotPe, true, L"\u6C38", kGbkYong, Base::Given, nullptr, Shows::Blank, kOneUnit},
        {"library_pe_without_resources", Source::PeWithoutResources, true, L"\u6C38", kGbkYong, Base::Given, nullptr,
         Shows::Blank, kOneUnit},
        {"index_empty", Source::EmptyIndex, true, L"\u6C38", kGbkYong, Base::Given, nullptr, Shows::Blank, kOneUnit},
        {"index_unsorted_missed", Source::UnsortedIndex, true, L"\u6C38", kGbkYong, Base::Given, nullptr,
         Shows::Blank, kOneUnit},
        {"index_unsorted_met", Source::UnsortedIndex, true, L"\u4E00", kGbkYong, Base::Given, nullptr,
         Shows::Library, kOneUnit},
        {"index_without_terminator", Source::IndexWithoutTerminator, true, L"\u6C38", kGbkYong, Base::Given, nullptr,
         Shows::Library, kOneUnit},
        {"index_of_odd_size", Source::OddSizeIndex, true, L"\u6C38", kGbkYong, Base::Given, nullptr,
         Shows::Library, kOneUnit},
        {"index_past_ids_early_position", Source::IndexPastResourceIds, true, L"\x0002", kGbkYong, Base::Given,
         nullptr, Shows::Library, kOneUnit},
        // A character beyond the BMP, or a lone half of one, is never taken
        // for the library's entry of its first unit: the folder's file, or
        // blank.gif, or the file of characters no name can hold.
        {"index_surrogate_entry_pair", Source::SurrogateEntry, true, L"\U00020000", kGbkYong, Base::Given, nullptr,
         Shows::Blank, kOneUnit},
        {"index_surrogate_entry_lone_half", Source::SurrogateEntry, true, L"\xD840", kGbkYong, Base::Given, nullptr,
         Shows::NoStem, kOneUnit},
        {"index_surrogate_entry_character_beside", Source::SurrogateEntry, true, L"\u4E00", kGbkYong, Base::Given,
         nullptr, Shows::Library, kOneUnit},
        // Unit 65,437 stands at position 65,436: 100 + 65,436 is no resource id.
        {"index_past_ids_late_position", Source::IndexPastResourceIds, true, L"\xFF9D", kGbkYong, Base::Given,
         nullptr, Shows::Blank, kOneUnit},
        {"gif_empty", Source::EmptyGif, true, L"\u6C38", kGbkYong, Base::Given, nullptr, Shows::Hatch, kOneUnit},
        {"gif_truncated", Source::TruncatedGif, true, L"\u6C38", kGbkYong, Base::Given, nullptr, Shows::Hatch, kOneUnit},
        {"gif_random_bytes", Source::RandomGif, true, L"\u6C38", kGbkYong, Base::Given, nullptr, Shows::Hatch, kOneUnit},
        // The system's picture loader decodes PNG and BMP data as well (Wine 8),
        // but on Windows it reads no PNG: refused, as on Windows.
        {"gif_holds_png", Source::PngGif, true, L"\u6C38", kGbkYong, Base::Given, nullptr, Shows::Hatch, kOneUnit},
        {"gif_holds_bmp", Source::BmpGif, true, L"\u6C38", kGbkYong, Base::Given, nullptr, Shows::OtherFormat, kOneUnit},
        // A library's entries that point outside it: an index is no index,
        // a picture is a corrupt library picture and the folder is not asked.
        {"index_size_past_the_end", Source::IndexSizePastEnd, true, L"\u6C38", kGbkYong, Base::Given, nullptr,
         Shows::Blank, kOneUnit},
        {"index_size_40000000", Source::IndexSize40000000, true, L"\u6C38", kGbkYong, Base::Given, nullptr,
         Shows::Blank, kOneUnit},
        {"index_size_ffffffff", Source::IndexSizeFFFFFFFF, true, L"\u6C38", kGbkYong, Base::Given, nullptr,
         Shows::Blank, kOneUnit},
        {"index_address_outside", Source::IndexAddressOutside, true, L"\u4E2D", kGbkYong, Base::Given, nullptr,
         Shows::Folder, kOneUnit},
        {"gif_size_past_the_end_at_open", Source::GifSizePastEnd, true, L"\u6C38", kGbkYong, Base::Given, nullptr,
         Shows::Hatch, kOneUnit},
        {"gif_size_past_the_end_at_lookup", Source::GifSizePastEnd, true, L"\u4E2D", kGbkYong, Base::Given,
         L"\u6C38", Shows::Hatch, kOneUnit},
        {"gif_size_40000000_at_open", Source::GifSize40000000, true, L"\u6C38", kGbkYong, Base::Given, nullptr,
         Shows::Hatch, kOneUnit},
        {"gif_size_40000000_at_lookup", Source::GifSize40000000, true, L"\u4E00", kGbkYong, Base::Given, L"\u6C38",
         Shows::Hatch, kOneUnit},
        {"gif_size_ffffffff_at_open", Source::GifSizeFFFFFFFF, true, L"\u6C38", kGbkYong, Base::Given, nullptr,
         Shows::Hatch, kOneUnit},
        {"gif_size_ffffffff_at_lookup", Source::GifSizeFFFFFFFF, true, L"\u4E2D", kGbkYong, Base::Given, L"\u6C38",
         Shows::Hatch, kOneUnit},
        {"gif_address_outside_at_open", Source::GifAddressOutside, true, L"\u6C38", kGbkYong, Base::Given, nullptr,
         Shows::Hatch, kOneUnit},
        {"gif_address_outside_at_lookup", Source::GifAddressOutside, true, L"\u4E00", kGbkYong, Base::Given,
         L"\u6C38", Shows::Hatch, kOneUnit},
        {"gif_address_outside_other_picture", Source::GifAddressOutside, true, L"\u4E00", kGbkYong, Base::Given,
         nullptr, Shows::Library, kOneUnit},
        {"gif_data_entry_past_2_GiB_at_open", Source::GifDataEntryPast2GiB, true, L"\u6C38", kGbkYong, Base::Given,
         nullptr, Shows::Hatch, kOneUnit},
        {"gif_data_entry_past_2_GiB_at_lookup", Source::GifDataEntryPast2GiB, true, L"\u4E00", kGbkYong,
         Base::Given, L"\u6C38", Shows::Hatch, kOneUnit},
        {"gif_data_entry_past_2_GiB_other_picture", Source::GifDataEntryPast2GiB, true, L"\u4E00", kGbkYong,
         Base::Given, nullptr, Shows::Library, kOneUnit},
        // Huge declared pictures, refused before any decode.
        {"gif_declares_30000_square", Source::GifScreen30000, true, L"\u6C38", kGbkYong, Base::Given, nullptr,
         Shows::Hatch, kOneUnit},
        {"gif_declares_30000_square_cut_off", Source::GifScreen30000Cut, true, L"\u6C38", kGbkYong, Base::Given,
         nullptr, Shows::Hatch, kOneUnit},
        {"gif_declares_12_frames_of_16000", Source::GifFrames16000, true, L"\u6C38", kGbkYong, Base::Given, nullptr,
         Shows::Hatch, kOneUnit},
        {"gif_declares_16000_frame_at_lookup", Source::GifFrame16000, true, L"\u4E00", kGbkYong, Base::Given,
         L"\u6C38", Shows::Hatch, kOneUnit},
        // Animations, whose frames of one black pixel on the black key show
        // the hatch; each row closes the dialog while they play.
        {"gif_of_1024_frames_of_delay_0", Source::GifFrames1024, true, L"\u6C38", kGbkYong, Base::Given, nullptr,
         Shows::Hatch, kOneUnit},
        {"gif_of_1024_frames_at_lookup", Source::GifFrames1024, true, L"\u4E00", kGbkYong, Base::Given, L"\u6C38",
         Shows::Hatch, kOneUnit},
        {"gif_screen_4096_with_tiny_frames", Source::GifScreen4096Tiny, true, L"\u6C38", kGbkYong, Base::Given,
         nullptr, Shows::Hatch, kOneUnit},
        {"gif_looping_65535_times", Source::GifLoop65535, true, L"\u6C38", kGbkYong, Base::Given, nullptr,
         Shows::Hatch, kOneUnit},
        {"gif_frames_off_the_screen", Source::GifFramesOffScreen, true, L"\u6C38", kGbkYong, Base::Given, nullptr,
         Shows::Hatch, kOneUnit},
        {"folder_gif_declares_30000_square", Source::FolderScreen30000, true, L"\u4E2D", kGbkYong, Base::Given,
         nullptr, Shows::Hatch, kOneUnit},
        {"folder_gif_declares_30000_square_cut_off", Source::FolderScreen30000Cut, true, L"\u4E2D", kGbkYong,
         Base::Given, nullptr, Shows::Hatch, kOneUnit},
        {"folder_gif_declares_12_frames_of_16000", Source::FolderFrames16000, true, L"\u4E2D", kGbkYong,
         Base::Given, nullptr, Shows::Hatch, kOneUnit},
        {"folder_gif_declares_16000_frame_at_lookup", Source::FolderFrame16000, true, L"\u6C38", kGbkYong,
         Base::Given, L"\u4E2D", Shows::Hatch, kOneUnit},
        // The frame that is decoded is proven first: a colour table, whole LZW data.
        {"gif_without_any_colour_table", Source::GifNoColourTable, true, L"\u6C38", kGbkYong, Base::Given, nullptr,
         Shows::Hatch, kOneUnit},
        {"gif_at_the_bound_with_one_pixel_of_data", Source::GifAtBoundDataShort, true, L"\u6C38", kGbkYong,
         Base::Given, nullptr, Shows::Hatch, kOneUnit},
        {"gif_data_bits_flipped", Source::GifBitFlips, true, L"\u6C38", kGbkYong, Base::Given, nullptr, Shows::Hatch,
         kOneUnit},
        {"gif_data_zeroed", Source::GifZeroedData, true, L"\u6C38", kGbkYong, Base::Given, nullptr, Shows::Hatch,
         kOneUnit},
        {"gif_data_random", Source::GifRandomData, true, L"\u6C38", kGbkYong, Base::Given, nullptr, Shows::Hatch,
         kOneUnit},
        {"gif_data_random_at_lookup", Source::GifRandomData, true, L"\u4E00", kGbkYong, Base::Given, L"\u6C38",
         Shows::Hatch, kOneUnit},
        // Colours only from the table: the platform's decoder would paint
        // these pixels from memory the picture never described.
        {"gif_indices_past_its_colour_table", Source::GifIndexPastTable, true, L"\u6C38", kGbkYong, Base::Given,
         nullptr, Shows::Hatch, kOneUnit},
        // An index is copied up to its first terminator; a library the loader
        // would refuse is refused before it.
        {"index_declares_3_GiB_of_zeros", Source::IndexOf3GiBOfZeros, true, L"\u6C38", kGbkYong, Base::Given,
         nullptr, Shows::Blank, kOneUnit},
        {"library_optional_header_size_0", Source::OptionalHeaderSize0, true, L"\u6C38", kGbkYong, Base::Given,
         nullptr, Shows::Blank, kOneUnit},
        // Floods the decoder is never given.
        {"folder_gif_comment_of_4M_sub_blocks", Source::FolderComment4M, true, L"\u4E2D", kGbkYong, Base::Given,
         nullptr, Shows::Folder, kOneUnit},
        {"folder_gif_comment_of_16M_sub_blocks", Source::FolderComment16M, true, L"\u4E2D", kGbkYong, Base::Given,
         nullptr, Shows::Folder, kOneUnit},
        {"folder_gif_4M_extensions", Source::FolderExtensions4M, true, L"\u4E2D", kGbkYong, Base::Given, nullptr,
         Shows::Folder, kOneUnit},
        {"folder_gif_30M_sub_blocks_after_the_data_at_lookup", Source::FolderJunkAfterData30M, true, L"\u6C38",
         kGbkYong, Base::Given, L"\u4E2D", Shows::Folder, kOneUnit},
        {"folder_file_is_a_directory", Source::FolderFileIsDirectory, true, L"\u4E2D", kGbkYong, Base::Given,
         nullptr, Shows::Hatch, kOneUnit},
        {"folder_file_locked", Source::FolderFileLocked, true, L"\u4E2D", kGbkYong, Base::Given, nullptr,
         Shows::Hatch, kOneUnit},
        {"folder_file_shared_with_a_reader", Source::FolderFileSharedReader, true, L"\u4E2D", kGbkYong, Base::Given,
         nullptr, Shows::Folder, kOneUnit},
        {"folder_file_empty", Source::FolderFileEmpty, true, L"\u4E2D", kGbkYong, Base::Given, nullptr,
         Shows::Hatch, kOneUnit},
        {"folder_file_of_100_MiB_noise", Source::FolderFileNoise, true, L"\u4E2D", kGbkYong, Base::Given, nullptr,
         Shows::Hatch, kOneUnit},
        {"char_lone_high_surrogate", Source::FolderMode, true, L"\xD840\u6C38", kGbkYong, Base::Given, nullptr,
         Shows::NoStem, kOneUnit},
        {"char_lone_low_surrogate_queried", Source::FolderMode, true, L"\u4E2D", kGbkYong, Base::Given, L"a\xDC00",
         Shows::NoStem, kOneUnit},
        {"char_u0000_from_empty_edit", Source::FolderMode, true, L"\u4E2D", kGbkYong, Base::Given, L"",
         Shows::NoStem, kOneUnit},
        {"char_control", Source::FolderMode, true, L"\x0001", kGbkYong, Base::Given, nullptr, Shows::NoStem, kOneUnit},
        {"char_backslash", Source::FolderMode, true, L"\\", kGbkYong, Base::Given, nullptr, Shows::NoStem, kOneUnit},
        {"char_slash", Source::FolderMode, true, L"/", kGbkYong, Base::Given, nullptr, Shows::NoStem, kOneUnit},
        {"char_colon", Source::FolderMode, true, L":", kGbkYong, Base::Given, nullptr, Shows::NoStem, kOneUnit},
        {"char_star", Source::FolderMode, true, L"*", kGbkYong, Base::Given, nullptr, Shows::NoStem, kOneUnit},
        {"char_question_mark", Source::FolderMode, true, L"?", kGbkYong, Base::Given, nullptr, Shows::NoStem, kOneUnit},
        {"char_quote", Source::FolderMode, true, L"\"", kGbkYong, Base::Given, nullptr, Shows::NoStem, kOneUnit},
        {"char_less_than", Source::FolderMode, true, L"<", kGbkYong, Base::Given, nullptr, Shows::NoStem, kOneUnit},
        {"char_greater_than", Source::FolderMode, true, L">", kGbkYong, Base::Given, nullptr, Shows::NoStem, kOneUnit},
        {"char_bar_queried", Source::FolderMode, true, L"\u4E2D", kGbkYong, Base::Given, L"a|", Shows::NoStem, kOneUnit},
    };

    HostWindow host;
    // First pass: the behaviour, and the platform's one-time costs (codecs,
    // fonts, classes) paid.
    for (const Row& row : rows)
        EXPECT_TRUE(ShowsWhatTheRowSays(row, RunRow(row, host)));

    // Second pass: the same, with readings around each row and the whole.
    // A row may lose what the picture loader itself loses on its bytes, and
    // nothing more.
    // Measured before the pass, since measuring loses it too.
    std::map<Source, long long> loaderLoss;
    long long nLoaderLosses = 0;
    for (const Row& row : rows) {
        if (loaderLoss.count(row.source) == 0)
            loaderLoss[row.source] = IsRefusedBeforeDecoding(row.source) ? 0 : LoaderLoss(Sources::Get().GifOf(row.source));
        nLoaderLosses += loaderLoss[row.source];
    }
    std::string figures;
    figures.reserve(8192);
    const stress::Readings first = stress::TakeReadings();
    for (const Row& row : rows) {
        const long long nLoaderLoss = loaderLoss[row.source];
        stress::Bounds rowBounds = kRowBounds;
        rowBounds.heapBusyBytes += nLoaderLoss;
        rowBounds.privateBytes += nLoaderLoss;
        const stress::Readings before = stress::TakeReadings(false);
        const Seen seen = RunRow(row, host);
        const stress::Readings after = stress::TakeReadings(false);
        EXPECT_TRUE(ShowsWhatTheRowSays(row, seen));
        EXPECT_TRUE(stress::GrewWithinBounds(before, after, rowBounds)) << row.name;
        char line[280];
        std::snprintf(line, sizeof(line), "  %-40s %5lu ms, GDI %+lld, handles %+lld, movable %+lld, heap %+lld (loader's own loss %lld), private %+lld\n",
                      row.name, static_cast<unsigned long>(seen.nMilliseconds), before.gdiFreeSlots - after.gdiFreeSlots, after.kernelHandles - before.kernelHandles,
                      before.movableFreeSlots - after.movableFreeSlots,
                      after.heapBusyBytes - before.heapBusyBytes, nLoaderLoss, after.privateBytes - before.privateBytes);
        figures += line;
    }
    const stress::Readings last = stress::TakeReadings();
    stress::Bounds passBounds;
    passBounds.heapBusyBytes += nLoaderLosses;
    passBounds.privateBytes += nLoaderLosses;
    const ::testing::AssertionResult grown = stress::GrewWithinBounds(first, last, passBounds);
    std::printf("[ figures  ] each row of the second pass:\n%s[ figures  ] the whole second pass:%s\n",
                figures.c_str(), grown.message());
    EXPECT_TRUE(grown);
    EXPECT_EQ(test_support::MappedViewsOf(LUMBEK_PICTURE_LIBRARY), 0);
}

// The GIF with its image data overwritten: its structure is whole, and
// only its LZW data tells that it is damaged.
std::string WithDamagedImageData(const std::string& gif)
{
    return WithImageData(gif, [](size_t, char) { return '\xFF'; });
}

// The decoder keeps part of what it allocated for each decode that fails;
// damaged data is refused before it, so the same damaged picture, looked up
// again and again in one dialog, costs nothing (the table above measures
// its first lookup, at the dialog's opening).
TEST(BadInput, ADamagedPictureLookedUpAgainCostsNothingMore)
{
    ASSERT_NE(test_support::Plugin().Query(), nullptr);
    const std::string damaged = WithDamagedImageData(test_support::FixtureGif(L"framed_600x300"));
    ASSERT_GT(LoaderLoss(damaged), 0) << "the bare decoder must lose memory on it, or the test proves nothing";
    BaseFolder base;
    ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"framed_30x12"));
    ASSERT_TRUE(test_support::BuildPictureLibrary(base.Plugin(LUMBEK_PICTURE_LIBRARY),
                                                  {{L'\u4E00', L"framed_600x300"}, {L'\u6C38', L"framed_600x300"}}));
    ASSERT_TRUE(Replace(base, pictures::kPictureType, pictures::PictureResourceId(1), damaged));

    HostWindow host;
    constexpr int kLookups = 40;
    stress::Readings before;
    stress::Readings after;
    int nShownHatch = 0;
    bool bAllNotified = true;
    const HostRun run = test_support::RunHostCall(
        [&] { return test_support::Plugin().Query()(host.Hwnd(), L"\u6C38", kGbkYong, base.Path().c_str()); },
        [&](DialogDriver& driver) {
            for (int i = 0; i <= kLookups; ++i) {
                if (i == 0)
                    before = stress::TakeReadings(false);
                const size_t nNotified = host.Notifications().size();
                driver.PressKey(VK_RETURN);
                bAllNotified = bAllNotified &&
                               DialogDriver::WaitUntil([&] { return host.Notifications().size() > nNotified; });
                test_support::PaintNow(driver);
                nShownHatch += test_support::ShowsNoPicture(test_support::PaneCentre(driver)) ? 1 : 0;
            }
            after = stress::TakeReadings(false);
            test_support::CloseWithEscape(driver);
        },
        30000);
    ASSERT_TRUE(test_support::RanAndClosed(run));
    EXPECT_TRUE(bAllNotified);
    EXPECT_EQ(nShownHatch, kLookups + 1);
    stress::Bounds bounds;
    bounds.gdiObjects = 0;
    bounds.mappedBytes = 0;
    const ::testing::AssertionResult grown = stress::GrewWithinBounds(before, after, bounds);
    std::printf("[ figures  ] %d lookups of a damaged picture after the first:%s\n", kLookups, grown.message());
    EXPECT_TRUE(grown);
}

// The fields of a library file's resource tree, as the builder wrote them:
// where each directory's counts, each entry's name and target, and each
// data entry's address and size lie in the file.
std::vector<size_t> ResourceTreeFields(const std::wstring& library)
{
    const std::string file = test_support::ReadFileBytes(library);
    std::vector<size_t> fields;
    if (file.size() < 0x400)
        return fields;
    const auto word = [&](size_t at) {
        return at + 2 <= file.size() ? static_cast<unsigned>(static_cast<unsigned char>(file[at]) |
                                                             (static_cast<unsigned char>(file[at + 1]) << 8))
                                     : 0u;
    };
    const auto dword = [&](size_t at) { return static_cast<DWORD>(word(at) | (word(at + 2) << 16)); };
    const size_t nPe = dword(0x3C);
    const size_t nOptional = nPe + 24;
    const DWORD nTreeRva = dword(nOptional + 112 + 2 * 8);
    const size_t nTable = nOptional + word(nPe + 20);
    size_t nRoot = 0;
    for (size_t i = 0; i < word(nPe + 6); ++i) {
        const size_t at = nTable + 40 * i;
        if (nTreeRva >= dword(at + 12) && nTreeRva - dword(at + 12) < dword(at + 16))
            nRoot = dword(at + 20) + (nTreeRva - dword(at + 12));
    }
    if (nRoot == 0)
        return fields;
    // Three levels of directories, then data entries.
    std::vector<size_t> directories = {nRoot};
    for (int level = 0; level < 3; ++level) {
        std::vector<size_t> next;
        for (const size_t at : directories) {
            fields.push_back(at + 12);
            const size_t nEntries = word(at + 12) + word(at + 14);
            for (size_t e = 0; e < nEntries && e < 64; ++e) {
                const size_t nEntryAt = at + 16 + 8 * e;
                fields.push_back(nEntryAt);
                fields.push_back(nEntryAt + 4);
                next.push_back(nRoot + (dword(nEntryAt + 4) & 0x7FFFFFFF));
            }
        }
        directories = next;
    }
    for (const size_t at : directories) {
        fields.push_back(at);
        fields.push_back(at + 4);
    }
    return fields;
}

// Libraries written by the builder, each changed at random where a hostile
// author would (its resource tree, mostly) and opened through the plug-in:
// every one ends in the library's picture or in what a missing or refused
// one shows, with the host alive and the dialog closed as usual.
TEST(BadInput, RandomlyDamagedLibrariesEndInAPictureOrNone)
{
    ASSERT_NE(test_support::Plugin().Query(), nullptr);
    BaseFolder base;
    ASSERT_TRUE(base.AddFolderPicture(LUMBEK_BLANK_PICTURE, L"framed_30x12"));
    const std::wstring library = base.Plugin(LUMBEK_PICTURE_LIBRARY);
    ASSERT_TRUE(test_support::BuildPictureLibrary(library, {{L'\u4E00', L"framed_600x300"}, {L'\u6C38', L"framed_600x300"}}));
    const std::string written = test_support::ReadFileBytes(library);
    const std::vector<size_t> fields = ResourceTreeFields(library);
    // The root, 2 types, 3 ids and 3 languages: 9 directories and 8 entries.
    ASSERT_GE(fields.size(), 9u + 2 * 8 + 2 * 3) << "the library's resource tree was not found";
    for (const size_t at : fields)
        ASSERT_LE(at + 4, written.size());

    std::mt19937 rng(29);
    constexpr int kLibraries = 300;
    HostWindow host;
    int nShownLibrary = 0, nShownHatch = 0, nShownBlank = 0;
    for (int n = 0; n < kLibraries; ++n) {
        std::string bytes = written;
        const int nChanges = 1 + static_cast<int>(rng() % 3);
        std::string what;
        for (int k = 0; k < nChanges; ++k) {
            const unsigned kind = rng() % 5;
            // A field of the tree, or any byte of the file.
            const size_t at = kind < 4 ? fields[rng() % fields.size()] : rng() % bytes.size();
            DWORD value = 0;
            if (kind < 4)
                std::memcpy(&value, &bytes[at], 4);
            switch (kind) {
            case 0: value = rng(); break;
            case 1: value += 0x7F000000; break;
            case 2: value ^= 0x80000000; break;
            case 3: value = value + 8 * (1 + rng() % 8); break;
            default: bytes[at] = static_cast<char>(rng()); break;
            }
            if (kind < 4)
                std::memcpy(&bytes[at], &value, 4);
            what += " " + std::to_string(kind) + "@" + std::to_string(at);
        }
        ASSERT_TRUE(test_support::WriteFileBytes(library, bytes));
        COLORREF colour = CLR_INVALID;
        const HostRun run = test_support::RunHostCall(
            [&] { return test_support::Plugin().Query()(host.Hwnd(), L"\u6C38", kGbkYong, base.Path().c_str()); },
            [&](DialogDriver& driver) {
                test_support::PaintNow(driver);
                colour = test_support::PaneCentre(driver);
                test_support::CloseWithEscape(driver);
            });
        ASSERT_TRUE(test_support::RanAndClosed(run)) << "library " << n << ", changed" << what;
        const bool bLibrary = LooksLike(colour, Shows::Library);
        const bool bHatch = LooksLike(colour, Shows::Hatch);
        const bool bBlank = LooksLike(colour, Shows::Blank);
        EXPECT_TRUE(bLibrary || bHatch || bBlank) << "library " << n << ", changed" << what << ": the pane shows "
                                                  << std::hex << colour;
        nShownLibrary += bLibrary ? 1 : 0;
        nShownHatch += bHatch ? 1 : 0;
        nShownBlank += bBlank ? 1 : 0;
    }
    std::printf("[ figures  ] %d damaged libraries: %d showed the picture, %d no picture, %d blank.gif\n", kLibraries,
                nShownLibrary, nShownHatch, nShownBlank);
    // The changes must reach the tree: some libraries lose the picture, and
    // changes the tree never reads leave it.
    EXPECT_GT(nShownLibrary, 0);
    EXPECT_GT(nShownHatch + nShownBlank, 0);
    EXPECT_EQ(test_support::MappedViewsOf(LUMBEK_PICTURE_LIBRARY), 0);
}

}  // namespace

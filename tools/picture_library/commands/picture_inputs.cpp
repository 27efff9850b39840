#include "tools/picture_library/commands/picture_inputs.h"

#include <algorithm>
#include <cwchar>

#include "pictures/picture_check.h"
#include "pictures/stroke_json.h"
#include "tools/picture_library/support/base_folder_names.h"
#include "tools/picture_library/platform/file_system.h"
#include "tools/picture_library/support/utf16_text.h"

namespace picture_library {
namespace {

constexpr size_t kCodeUnits = 0x10000;

// Hex digits by their definition, whatever the C library's classes say of
// other scripts' digits.
bool IsHexDigit(wchar_t unit)
{
    return (unit >= L'0' && unit <= L'9') || (unit >= L'A' && unit <= L'F') || (unit >= L'a' && unit <= L'f');
}

bool AllHexDigits(const std::wstring& text, size_t nFrom)
{
    for (size_t i = nFrom; i < text.size(); ++i) {
        if (!IsHexDigit(text[i]))
            return false;
    }
    return true;
}

// Whether the name ends with the suffix ("." and ASCII letters), ASCII
// letters compared without regard to case, and has more before it.
bool EndsWithNoCase(const std::wstring& name, const wchar_t* pszSuffix)
{
    const size_t nSuffix = std::wcslen(pszSuffix);
    if (name.size() <= nSuffix)
        return false;
    for (size_t i = 0; i < nSuffix; ++i) {
        wchar_t unit = name[name.size() - nSuffix + i];
        if (unit >= L'A' && unit <= L'Z')
            unit = static_cast<wchar_t>(unit - L'A' + L'a');
        if (unit != pszSuffix[i])
            return false;
    }
    return true;
}

bool EndsWithGif(const std::wstring& name)
{
    return EndsWithNoCase(name, L".gif");
}

bool EndsWithJson(const std::wstring& name)
{
    return EndsWithNoCase(name, L".json");
}

// The name without ".gif" or ".json"; empty for any other name.
std::wstring StemOf(const std::wstring& fileName)
{
    if (EndsWithGif(fileName))
        return fileName.substr(0, fileName.size() - 4);
    if (EndsWithJson(fileName))
        return fileName.substr(0, fileName.size() - 5);
    return std::wstring();
}

// The character a stem names: one UTF-16 unit, or "U+" and 1 to 4 hex
// digits; not U+0000.
bool CharacterOfStem(const std::wstring& stem, wchar_t* pch)
{
    unsigned long value = 0;
    if (stem.size() == 1) {
        value = stem[0];
    } else if (stem.size() >= 3 && stem.size() <= 6 && (stem[0] == L'U' || stem[0] == L'u') && stem[1] == L'+') {
        if (!AllHexDigits(stem, 2))
            return false;
        value = std::wcstoul(stem.c_str() + 2, nullptr, 16);
    } else {
        return false;
    }
    if (value == 0 || value > 0xFFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    *pch = static_cast<wchar_t>(value);
    return true;
}

std::wstring FileNameOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Collects the listed files, one slot per code unit, and what is wrong with
// them; stops at the first problem unless told to keep going.
class Listing {
public:
    explicit Listing(const ListingOptions& options) : m_options(options), m_slots(kCodeUnits, kNone) {}

    bool Stopped() const { return !m_outcome.ok && !m_options.bKeepGoing; }
    Outcome& Result() { return m_outcome; }

    void AddFile(const std::wstring& path, size_t nBytes)
    {
        const bool bStrokes = EndsWithJson(FileNameOf(path));
        wchar_t ch = 0;
        if (NamesCharacterBeyondTheBmp(FileNameOf(path))) {
            m_outcome.Add(
                L"beyond U+FFFF, which a library cannot hold (its index has one UTF-16 unit a character); "
                L"put it in the picture folder (" +
                PictureFolderShown() + L"): " + path);
            return;
        }
        if (NamesSurrogateCodeUnit(FileNameOf(path))) {
            m_outcome.Add(
                L"a surrogate code unit, half of a character beyond U+FFFF (such as \xD840\xDC00, "
                L"U+D840 U+DC00), not a character: a library holds U+0001 to U+FFFF without U+D800 to "
                L"U+DFFF; put the whole character in the picture folder (" +
                PictureFolderShown() + L"), named after it (\xD840\xDC00.gif): " + path);
            return;
        }
        const bool bNamed =
            bStrokes ? CharacterOfStrokeFileName(FileNameOf(path), &ch) : CharacterOfFileName(FileNameOf(path), &ch);
        if (!bNamed) {
            const std::wstring extension = bStrokes ? L".json" : L".gif";
            m_outcome.Add(L"not named after one character (\"X" + extension + L"\" or \"U+XXXX" + extension +
                          L"\", not U+0000): " + path);
            return;
        }
        const size_t nSlot = static_cast<std::uint16_t>(ch);
        if (m_slots[nSlot] != kNone) {
            const PictureSource& listed = m_files[m_slots[nSlot]];
            const std::wstring& other = bStrokes ? listed.strokePath : listed.path;
            if (!other.empty()) {
                m_outcome.Add(L"two files for " + CodePointText(ch) + L": " + other + L" and " + path);
                return;
            }
        }
        // The plug-in reads no empty picture and none past its byte bound,
        // the stroke reader no stroke file past its own: all are known
        // from the listing.
        if (bStrokes && (nBytes == 0 || nBytes > pictures::kMaxStrokeJsonBytes)) {
            using pictures::StrokeRefusal;
            const StrokeRefusal refusal = nBytes == 0 ? StrokeRefusal::Empty : StrokeRefusal::TooManyBytes;
            m_outcome.Add(L"will not show (" + Utf16FromUtf8(pictures::StrokeRefusalText(refusal)) + L"): " + path);
            return;
        }
        if (!bStrokes && (nBytes == 0 || nBytes > pictures::kMaxPictureBytes)) {
            using pictures::PictureRefusal;
            const PictureRefusal refusal = nBytes == 0 ? PictureRefusal::Empty : PictureRefusal::TooManyBytes;
            m_outcome.Add(L"will not show (" + pictures::DescribePictureRefusal(refusal) + L"): " + path);
            return;
        }
        if (m_slots[nSlot] == kNone) {
            m_slots[nSlot] = m_files.size();
            m_files.push_back(PictureSource{ch, L"", 0, L"", 0});
        }
        PictureSource& source = m_files[m_slots[nSlot]];
        (bStrokes ? source.strokePath : source.path) = path;
        (bStrokes ? source.nStrokeBytes : source.nBytes) = nBytes;
    }

    // A folder's *.gif and *.json files and, unless it is itself one, its
    // block folders' (one level): other files and folders are passed over.
    void AddFolder(const std::wstring& folder, bool bTakesBlocks = true)
    {
        std::vector<FolderEntry> entries;
        if (!ListFolder(folder, &entries)) {
            m_outcome.Add(L"cannot read folder: " + folder);
            return;
        }
        std::vector<std::wstring> blocks;
        for (size_t i = 0; i < entries.size() && !Stopped(); ++i) {
            const FolderEntry& entry = entries[i];
            if (!entry.bFolder) {
                if (EndsWithGif(entry.name) || EndsWithJson(entry.name))
                    AddFile(PathInFolder(folder, entry.name), static_cast<size_t>(entry.nBytes));
            } else if (bTakesBlocks && IsBlockFolderName(entry.name)) {
                blocks.push_back(PathInFolder(folder, entry.name));
            } else {
                if (m_nPassedOver++ == 0)
                    m_firstPassedOver = PathInFolder(folder, entry.name);
            }
        }
        for (size_t i = 0; i < blocks.size() && !Stopped(); ++i)
            AddFolder(blocks[i], false);
    }

    // Subfolders that were neither block folders nor inside one.
    size_t PassedOverFolders() const { return m_nPassedOver; }
    const std::wstring& FirstPassedOver() const { return m_firstPassedOver; }

    // The files in index order: a pass over the slots, in linear time.
    std::vector<PictureSource> InIndexOrder() const
    {
        std::vector<PictureSource> sources;
        sources.reserve(m_files.size());
        for (size_t nFile : m_slots) {
            if (nFile != kNone)
                sources.push_back(m_files[nFile]);
        }
        return sources;
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    ListingOptions m_options;
    std::vector<size_t> m_slots;  // by code unit: index into m_files
    std::vector<PictureSource> m_files;
    size_t m_nPassedOver = 0;
    std::wstring m_firstPassedOver;
    Outcome m_outcome;
};

// A missing input that names a library: likely the arguments' order.
std::wstring ThenTheLibraryFirst(const std::wstring& input)
{
    const bool bLibrary = EndsWithNoCase(input, L".dll");
    return bLibrary ? L" (the library comes first, then its pictures: build LIBRARY.dll INPUT...)" : L"";
}

}  // namespace

std::wstring BlockFolderName(wchar_t ch)
{
    wchar_t text[8];
    std::swprintf(text, 8, L"U+%02Xxx", static_cast<unsigned>(static_cast<std::uint16_t>(ch) >> 8));
    return text;
}

bool IsBlockFolderName(const std::wstring& name)
{
    return name.size() == 6 && (name[0] == L'U' || name[0] == L'u') && name[1] == L'+' && IsHexDigit(name[2]) &&
           IsHexDigit(name[3]) && (name[4] == L'x' || name[4] == L'X') && (name[5] == L'x' || name[5] == L'X');
}

std::wstring CodePointText(wchar_t ch)
{
    wchar_t text[8];
    std::swprintf(text, 8, L"U+%04X", static_cast<unsigned>(static_cast<std::uint16_t>(ch)));
    return text;
}

bool CharacterOfFileName(const std::wstring& fileName, wchar_t* pch)
{
    return EndsWithGif(fileName) && CharacterOfStem(StemOf(fileName), pch);
}

bool CharacterOfStrokeFileName(const std::wstring& fileName, wchar_t* pch)
{
    return EndsWithJson(fileName) && CharacterOfStem(StemOf(fileName), pch);
}

bool NamesSurrogateCodeUnit(const std::wstring& fileName)
{
    const std::wstring stem = StemOf(fileName);
    if (stem.size() == 1)
        return IsHighSurrogate(stem[0]) || IsLowSurrogate(stem[0]);
    if (stem.size() < 3 || stem.size() > 6 || (stem[0] != L'U' && stem[0] != L'u') || stem[1] != L'+' ||
        !AllHexDigits(stem, 2))
        return false;
    const unsigned long value = std::wcstoul(stem.c_str() + 2, nullptr, 16);
    return value >= 0xD800 && value <= 0xDFFF;
}

bool NamesCharacterBeyondTheBmp(const std::wstring& fileName)
{
    const std::wstring stem = StemOf(fileName);
    if (stem.size() == 2 && IsHighSurrogate(stem[0]) && IsLowSurrogate(stem[1]))
        return true;
    if (stem.size() < 7 || stem.size() > 8 || (stem[0] != L'U' && stem[0] != L'u') || stem[1] != L'+' ||
        !AllHexDigits(stem, 2))
        return false;
    const unsigned long value = std::wcstoul(stem.c_str() + 2, nullptr, 16);
    return value >= 0x10000 && value <= 0x10FFFF;
}

Outcome ListPictures(const std::vector<std::wstring>& inputs, const ListingOptions& options,
                     std::vector<PictureSource>* pSources)
{
    pSources->clear();
    if (inputs.empty())
        return Outcome::Failure(L"no picture folder or file given");
    Listing listing(options);
    std::vector<FileStamp> taken;
    std::vector<std::wstring> warnings;
    for (const std::wstring& input : inputs) {
        // The same folder or file named twice is taken once: its files are
        // not two files for each character.
        const FileStamp stamp = StampOf(input);
        const bool bTwice = stamp.bExists && std::any_of(taken.begin(), taken.end(), [&](const FileStamp& t) {
                                return t.nDevice == stamp.nDevice && t.nFile == stamp.nFile && t.nFile != 0;
                            });
        if (bTwice) {
            warnings.push_back(L"warning: named twice, taken once: " + input);
            continue;
        }
        taken.push_back(stamp);
        const PathInfo info = InfoOf(input);
        if (info.kind == PathKind::Missing)
            return Outcome::Failure(L"no such file or folder: " + input + ThenTheLibraryFirst(input));
        if (info.kind == PathKind::Folder)
            listing.AddFolder(input);
        else
            listing.AddFile(input, static_cast<size_t>(info.nBytes));
        if (listing.Stopped())
            break;
    }
    if (!listing.Result().ok)
        return listing.Result();
    std::vector<PictureSource> sources = listing.InIndexOrder();
    if (sources.empty() && listing.PassedOverFolders() != 0)
        return Outcome::Failure(L"no GIF pictures or stroke files found; " +
                                std::to_wstring(listing.PassedOverFolders()) +
                                L" subfolders passed over: build takes a folder's own *.gif and *.json files and "
                                L"those of its block folders (U+4Exx for U+4E00 to U+4EFF, as extract --by-block "
                                L"writes them)");
    if (sources.empty())
        return Outcome::Failure(L"no GIF pictures or stroke files found");
    if (listing.PassedOverFolders() != 0)
        warnings.push_back(L"warning: " + std::to_wstring(listing.PassedOverFolders()) +
                           (listing.PassedOverFolders() == 1 ? L" subfolder" : L" subfolders") + L" passed over (" +
                           listing.FirstPassedOver() + (listing.PassedOverFolders() == 1 ? L")" : L", ...)") +
                           L": build takes a folder's own *.gif and *.json files and those of its block folders "
                           L"(U+4Exx for U+4E00 to U+4EFF), not those of other subfolders");
    if (sources.size() > options.nMaxCharacters)
        return Outcome::Failure(L"too many characters: " + std::to_wstring(sources.size()) + L", resource ids allow " +
                                std::to_wstring(options.nMaxCharacters) + L"; the pictures past the limit (" +
                                CodePointText(sources[options.nMaxCharacters].ch) +
                                L" and up, in index order) go in the picture folder (" + PictureFolderShown() +
                                L"), where the plug-in finds them by name");
    *pSources = std::move(sources);
    Outcome outcome;
    outcome.warnings = std::move(warnings);
    return outcome;
}

}  // namespace picture_library

// lumbek-pictures, the native Linux program: lists and checks picture
// libraries with the same output and exit codes as the Windows program,
// reading the library's file itself (there is no loader to map it). Its
// check has no decoder: it runs every check before a decode, and says so.
// build and extract are the Windows program's for now.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pictures/char_index.h"
#include "pictures/library_format.h"
#include "pictures/library_lookup.h"
#include "tools/picture_library/file_resources.h"
#include "tools/picture_library/library_layout.h"
#include "tools/picture_library/listing.h"
#include "tools/picture_library/position_checks.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;
constexpr int kExitWrongUse = 2;

// Text as code points (wchar_t is 32-bit here), to and from UTF-8: the
// lines' own characters and the paths given.
std::string Utf8(const std::wstring& text)
{
    std::string bytes;
    for (const wchar_t ch : text) {
        const unsigned long c = static_cast<unsigned long>(ch);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

// Bytes that are no UTF-8 are taken one a code point (U+0080 to U+00FF),
// and come back out as UTF-8 of those.
std::wstring FromUtf8(const std::string& bytes)
{
    std::wstring text;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        const size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        unsigned long c = n == 1 ? lead : n == 2 ? (lead & 0x1F) : n == 3 ? (lead & 0x0F) : (lead & 0x07);
        bool bValid = n != 0 && i + n <= bytes.size();
        for (size_t k = 1; bValid && k < n; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            bValid = (next >> 6) == 2;
            c = (c << 6) | (next & 0x3F);
        }
        text += static_cast<wchar_t>(bValid ? c : lead);
        i += bValid ? n : 1;
    }
    return text;
}

void Err(const std::wstring& text)
{
    std::fprintf(stderr, "lumbek-pictures: %s\n", Utf8(text).c_str());
}

void Out(const std::wstring& text)
{
    const std::string bytes = Utf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

int Usage()
{
    Err(L"usage: lumbek-pictures list LIBRARY.dll\n"
        L"       lumbek-pictures check [--quiet|--progress] LIBRARY.dll\n"
        L"       (this native build lists and checks, without a decoder; build and extract are the Windows "
        L"program's)");
    return kExitWrongUse;
}

// A library read from its file: the bytes, its resources and its index.
struct LibraryFile {
    std::vector<unsigned char> bytes;
    std::vector<pictures::CodeUnit> index;
};

// Fails, with the Windows program's messages, when the file is no library
// or has no index.
bool ReadLibraryFile(const std::wstring& path, LibraryFile* pLibrary)
{
    std::ifstream file(Utf8(path), std::ios::binary);
    pLibrary->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const picture_library::FileResources library(pLibrary->bytes.data(), pLibrary->bytes.size());
    if (!library.IsLibrary()) {
        Err(L"not a library: " + path);
        return false;
    }
    const std::wstring indexName = L"\"DAT\" " + std::to_wstring(IDR_CHAR_INDEX);
    const pictures::ResourceBytes index = pictures::FindCharIndex(library);
    if (index.state == pictures::ResourceState::Outside) {
        Err(L"the character index (" + indexName + L") lies outside the file: " + path);
        return false;
    }
    if (index.state != pictures::ResourceState::Found) {
        Err(L"no character index (" + indexName + L") in " + path);
        return false;
    }
    // Little-endian units, whatever the host's order.
    const auto* pBytes = static_cast<const unsigned char*>(index.pData);
    pLibrary->index.resize(index.nBytes / 2);
    for (size_t i = 0; i < pLibrary->index.size(); ++i)
        pLibrary->index[i] = static_cast<pictures::CodeUnit>(pBytes[2 * i] | (pBytes[2 * i + 1] << 8));
    pLibrary->index.resize(pictures::CharIndexLength(pLibrary->index.data(), pLibrary->index.size()));
    return true;
}

int List(const std::wstring& path)
{
    LibraryFile file;
    if (!ReadLibraryFile(path, &file))
        return kExitRefused;
    const picture_library::FileResources library(file.bytes.data(), file.bytes.size());
    std::wstring text;
    for (size_t p = 0; p < file.index.size(); ++p) {
        const std::uint32_t nDeclared = pictures::HasPictureResourceId(p)
                                            ? library.DeclaredSize(pictures::PictureResourceId(p), pictures::kPictureType)
                                            : 0;
        const pictures::LibraryLookup lookup = pictures::LookUpLibraryPicture(library, p);
        const picture_library::PictureSize size =
            lookup.pData != nullptr ? picture_library::SizeOfPicture(lookup.pData, lookup.nBytes)
                                    : picture_library::PictureSize{};
        const pictures::PlaySummary play =
            lookup.pData != nullptr
                ? pictures::SummarisePlay(static_cast<const std::uint8_t*>(lookup.pData), lookup.nBytes)
                : pictures::PlaySummary{};
        text += picture_library::PositionLine(p, file.index[p], picture_library::ListedPicture(nDeclared, size, play));
    }
    Out(text);
    return kExitDone;
}

int Check(const std::wstring& path)
{
    LibraryFile file;
    if (!ReadLibraryFile(path, &file))
        return kExitRefused;
    const picture_library::FileResources library(file.bytes.data(), file.bytes.size());
    const picture_library::PositionFindings findings = picture_library::CheckBeforeDecode(library, file.index);
    for (const std::wstring& line : picture_library::OverPaneWarnings(findings.overPane))
        Err(line);
    if (picture_library::LayoutOfHead(file.bytes.data(), std::min(file.bytes.size(), pictures::kLibraryHeadBytes)) ==
        picture_library::LibraryLayout::Copied)
        Err(picture_library::OldLayoutWarning(path));
    if (!findings.toDecode.empty())
        Err(L"note: not decoded: " + std::to_wstring(findings.toDecode.size()) +
            L" pictures pass every check before a decode; this native check has no decoder (the Windows "
            L"program's check also decodes them)");
    std::wstring text;
    size_t nUnshown = 0;
    for (size_t p = 0; p < file.index.size(); ++p) {
        if (findings.reasons[p].empty())
            continue;
        text += picture_library::PositionLine(p, file.index[p], findings.reasons[p]);
        ++nUnshown;
    }
    Out(text + picture_library::CheckSummary(file.index.size(), nUnshown) + L"\n");
    return nUnshown == 0 ? kExitDone : kExitRefused;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> options;
    std::vector<std::string> paths;
    for (int i = 2; i < argc; ++i)
        (std::string(argv[i]).rfind("--", 0) == 0 ? options : paths).push_back(argv[i]);
    const std::string verb = argc >= 2 ? argv[1] : "";
    if (verb == "list" && options.empty() && paths.size() == 1)
        return List(FromUtf8(paths[0]));
    // It shows no progress, so --quiet and --progress change nothing.
    const bool bProgressOption = options.size() == 1 && (options[0] == "--quiet" || options[0] == "--progress");
    if (verb == "check" && (options.empty() || bProgressOption) && paths.size() == 1)
        return Check(FromUtf8(paths[0]));
    return Usage();
}

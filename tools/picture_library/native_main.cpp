// lumbek-pictures, the native Linux program: lists picture libraries with
// the same output and exit codes as the Windows program, reading the
// library's file itself (there is no loader to map it). build, check and
// extract are the Windows program's for now.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pictures/char_index.h"
#include "pictures/library_format.h"
#include "pictures/library_lookup.h"
#include "tools/picture_library/file_resources.h"
#include "tools/picture_library/listing.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;
constexpr int kExitWrongUse = 2;

// UTF-8 of a line: its units are code points of the Basic Multilingual
// Plane, surrogates already shown as '?'.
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
        } else {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

void Err(const std::string& text)
{
    std::fprintf(stderr, "lumbek-pictures: %s\n", text.c_str());
}

int Usage()
{
    Err("usage: lumbek-pictures list LIBRARY.dll\n"
        "       (this native build lists; build, check and extract are the Windows program's)");
    return kExitWrongUse;
}

int List(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const picture_library::FileResources library(bytes.data(), bytes.size());
    if (!library.IsLibrary()) {
        Err("not a library: " + path);
        return kExitRefused;
    }
    const std::string indexName = "\"DAT\" " + std::to_string(IDR_CHAR_INDEX);
    const pictures::ResourceBytes index = pictures::FindCharIndex(library);
    if (index.state == pictures::ResourceState::Outside) {
        Err("the character index (" + indexName + ") lies outside the file: " + path);
        return kExitRefused;
    }
    if (index.state != pictures::ResourceState::Found) {
        Err("no character index (" + indexName + ") in " + path);
        return kExitRefused;
    }
    // Little-endian units, whatever the host's order.
    const auto* pBytes = static_cast<const unsigned char*>(index.pData);
    std::vector<pictures::CodeUnit> units(index.nBytes / 2);
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<pictures::CodeUnit>(pBytes[2 * i] | (pBytes[2 * i + 1] << 8));
    units.resize(pictures::CharIndexLength(units.data(), units.size()));

    std::wstring text;
    for (size_t p = 0; p < units.size(); ++p) {
        const std::uint32_t nDeclared = pictures::HasPictureResourceId(p)
                                            ? library.DeclaredSize(pictures::PictureResourceId(p), pictures::kPictureType)
                                            : 0;
        const pictures::LibraryLookup lookup = pictures::LookUpLibraryPicture(library, p);
        const picture_library::PictureSize size =
            lookup.pData != nullptr ? picture_library::SizeOfPicture(lookup.pData, lookup.nBytes)
                                    : picture_library::PictureSize{};
        text += picture_library::PositionLine(p, units[p], picture_library::ListedPicture(nDeclared, size));
    }
    const std::string out = Utf8(text);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return kExitDone;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "list" && std::string(argv[2]).rfind("--", 0) != 0)
        return List(argv[2]);
    return Usage();
}

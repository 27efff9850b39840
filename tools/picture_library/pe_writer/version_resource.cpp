#include "tools/picture_library/pe_writer/version_resource.h"

#include <cstdint>
#include <string>

namespace picture_library {
namespace {

constexpr std::uint16_t kBinaryValue = 0;
constexpr std::uint16_t kTextValue = 1;

// The fixed file information: thirteen 32-bit fields, from its signature to
// the file's date.
constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;
constexpr std::uint32_t kFixedStructureVersion = 0x00010000;
// The builder's version (the project's): major.minor in the high half,
// patch.0 in the low one.
constexpr std::uint32_t kVersionHigh = (LIBRARY_VERSION_MAJOR << 16) | LIBRARY_VERSION_MINOR;
constexpr std::uint32_t kVersionLow = LIBRARY_VERSION_PATCH << 16;
constexpr std::uint32_t kFileTypeDll = 2;

// The version data is a tree of blocks: length, value length, value type,
// key, then the value and the children, each on a 4-byte boundary.
struct VersionBlock {
    std::wstring key;
    std::uint16_t nType = kTextValue;
    std::uint16_t nValueLength = 0;  // bytes for binary values, characters for texts
    std::vector<unsigned char> value;
    std::vector<VersionBlock> children;
};

void PutWord(std::vector<unsigned char>* pOut, std::uint16_t value)
{
    pOut->push_back(static_cast<unsigned char>(value & 0xFF));
    pOut->push_back(static_cast<unsigned char>(value >> 8));
}

void PutDword(std::vector<unsigned char>* pOut, std::uint32_t value)
{
    PutWord(pOut, static_cast<std::uint16_t>(value & 0xFFFF));
    PutWord(pOut, static_cast<std::uint16_t>(value >> 16));
}

void PadToDword(std::vector<unsigned char>* pOut)
{
    while (pOut->size() % 4 != 0)
        pOut->push_back(0);
}

// UTF-16 units, one a wchar_t, then a zero unit.
std::vector<unsigned char> Utf16z(const std::wstring& text)
{
    std::vector<unsigned char> bytes;
    for (wchar_t ch : text)
        PutWord(&bytes, static_cast<std::uint16_t>(ch));
    PutWord(&bytes, 0);
    return bytes;
}

void Append(const VersionBlock& block, std::vector<unsigned char>* pOut)
{
    const size_t nStart = pOut->size();
    PutWord(pOut, 0);  // the length, patched below
    PutWord(pOut, block.nValueLength);
    PutWord(pOut, block.nType);
    const std::vector<unsigned char> key = Utf16z(block.key);
    pOut->insert(pOut->end(), key.begin(), key.end());
    PadToDword(pOut);
    pOut->insert(pOut->end(), block.value.begin(), block.value.end());
    for (const VersionBlock& child : block.children) {
        PadToDword(pOut);
        Append(child, pOut);
    }
    const std::uint16_t nLength = static_cast<std::uint16_t>(pOut->size() - nStart);
    (*pOut)[nStart] = static_cast<unsigned char>(nLength & 0xFF);
    (*pOut)[nStart + 1] = static_cast<unsigned char>(nLength >> 8);
}

VersionBlock TextBlock(const std::wstring& key, const std::wstring& text)
{
    return VersionBlock{key, kTextValue, static_cast<std::uint16_t>(text.size() + 1), Utf16z(text), {}};
}

std::vector<unsigned char> FixedFileInfo()
{
    std::vector<unsigned char> bytes;
    PutDword(&bytes, kFixedSignature);
    PutDword(&bytes, kFixedStructureVersion);
    PutDword(&bytes, kVersionHigh);  // file version
    PutDword(&bytes, kVersionLow);
    PutDword(&bytes, kVersionHigh);  // product version
    PutDword(&bytes, kVersionLow);
    PutDword(&bytes, 0);  // flags mask
    PutDword(&bytes, 0);  // flags
    PutDword(&bytes, 0);  // operating system
    PutDword(&bytes, kFileTypeDll);
    PutDword(&bytes, 0);  // subtype
    PutDword(&bytes, 0);  // date, high and low
    PutDword(&bytes, 0);
    return bytes;
}

}  // namespace

std::vector<unsigned char> LibraryVersionResource()
{
    const std::vector<unsigned char> fixedBytes = FixedFileInfo();

    // Language 0 (neutral), code page 1200 (UTF-16): "000004B0".
    std::vector<unsigned char> translation;
    PutWord(&translation, 0x0000);
    PutWord(&translation, 1200);

    VersionBlock strings{L"000004B0", kTextValue, 0, {}, {TextBlock(L"FileDescription", L"lumbek picture library")}};
    VersionBlock stringFileInfo{L"StringFileInfo", kTextValue, 0, {}, {strings}};
    VersionBlock var{L"Translation", kBinaryValue, static_cast<std::uint16_t>(translation.size()), translation, {}};
    VersionBlock varFileInfo{L"VarFileInfo", kTextValue, 0, {}, {var}};
    VersionBlock root{L"VS_VERSION_INFO",
                      kBinaryValue,
                      static_cast<std::uint16_t>(fixedBytes.size()),
                      fixedBytes,
                      {stringFileInfo, varFileInfo}};
    std::vector<unsigned char> bytes;
    Append(root, &bytes);
    return bytes;
}

}  // namespace picture_library

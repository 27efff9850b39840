#include "tools/picture_library/version_resource.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace picture_library {
namespace {

constexpr WORD kBinaryValue = 0;
constexpr WORD kTextValue = 1;

// The version data is a tree of blocks: length, value length, value type,
// key, then the value and the children, each on a 4-byte boundary.
struct VersionBlock {
    std::wstring key;
    WORD nType = kTextValue;
    WORD nValueLength = 0;  // bytes for binary values, characters for texts
    std::vector<unsigned char> value;
    std::vector<VersionBlock> children;
};

void PutWord(std::vector<unsigned char>* pOut, WORD value)
{
    pOut->push_back(static_cast<unsigned char>(value & 0xFF));
    pOut->push_back(static_cast<unsigned char>(value >> 8));
}

void PadToDword(std::vector<unsigned char>* pOut)
{
    while (pOut->size() % 4 != 0)
        pOut->push_back(0);
}

std::vector<unsigned char> Utf16z(const std::wstring& text)
{
    std::vector<unsigned char> bytes;
    for (wchar_t ch : text)
        PutWord(&bytes, static_cast<WORD>(ch));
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
    const WORD nLength = static_cast<WORD>(pOut->size() - nStart);
    (*pOut)[nStart] = static_cast<unsigned char>(nLength & 0xFF);
    (*pOut)[nStart + 1] = static_cast<unsigned char>(nLength >> 8);
}

VersionBlock TextBlock(const std::wstring& key, const std::wstring& text)
{
    return VersionBlock{key, kTextValue, static_cast<WORD>(text.size() + 1), Utf16z(text), {}};
}

}  // namespace

std::vector<unsigned char> LibraryVersionResource()
{
    VS_FIXEDFILEINFO fixed{};
    fixed.dwSignature = VS_FFI_SIGNATURE;
    fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
    fixed.dwFileVersionMS = MAKELONG(0, 1);
    fixed.dwProductVersionMS = MAKELONG(0, 1);
    fixed.dwFileType = VFT_DLL;
    std::vector<unsigned char> fixedBytes(sizeof(fixed));
    std::memcpy(fixedBytes.data(), &fixed, sizeof(fixed));

    // Language 0 (neutral), code page 1200 (UTF-16): "000004B0".
    const DWORD nTranslation = MAKELONG(0x0000, 1200);
    std::vector<unsigned char> translation(sizeof(nTranslation));
    std::memcpy(translation.data(), &nTranslation, sizeof(nTranslation));

    VersionBlock strings{L"000004B0", kTextValue, 0, {}, {TextBlock(L"FileDescription", L"lumbek picture library")}};
    VersionBlock stringFileInfo{L"StringFileInfo", kTextValue, 0, {}, {strings}};
    VersionBlock var{L"Translation", kBinaryValue, static_cast<WORD>(translation.size()), translation, {}};
    VersionBlock varFileInfo{L"VarFileInfo", kTextValue, 0, {}, {var}};
    VersionBlock root{L"VS_VERSION_INFO", kBinaryValue, static_cast<WORD>(fixedBytes.size()), fixedBytes,
                      {stringFileInfo, varFileInfo}};
    std::vector<unsigned char> bytes;
    Append(root, &bytes);
    return bytes;
}

}  // namespace picture_library

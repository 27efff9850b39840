#include "tools/picture_library/reader/file_resources.h"

#include <algorithm>

#include "pictures/library_headers.h"

namespace picture_library {
namespace {

constexpr size_t kSectionBytes = 40;
constexpr size_t kDirectoryBytes = 16;
constexpr size_t kEntryBytes = 8;
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr unsigned kPe32PlusMagic = 0x20B;
constexpr size_t kResourceDirectory = 2;  // the data directory of resources
constexpr size_t kDataDirectoryBytes = 8;

wchar_t UpperAscii(wchar_t ch)
{
    return ch >= L'a' && ch <= L'z' ? static_cast<wchar_t>(ch - L'a' + L'A') : ch;
}

}  // namespace

FileResources::FileResources(const unsigned char* pFile, size_t nBytes) : m_pFile(pFile), m_nBytes(nBytes)
{
    const size_t nHead = std::min(nBytes, pictures::kLibraryHeadBytes);
    if (pictures::CheckLibraryHeaders(pFile, nHead, nBytes) != pictures::LibraryHeaders::Fit)
        return;
    // The header check has bounded every field read here.
    const size_t nPeAt = Read(0x3C, 4);
    const size_t nOptionalAt = nPeAt + 24;
    const bool bPlus = Read(nOptionalAt, 2) == kPe32PlusMagic;
    const std::uint32_t nDirectories = Read(nOptionalAt + (bPlus ? 108 : 92), 4);
    const size_t nOptionalBytes = Read(nPeAt + 20, 2);
    m_nSections = Read(nPeAt + 6, 2);
    m_nSectionsAt = nOptionalAt + nOptionalBytes;
    const size_t nDirectoryEntryAt = nOptionalAt + (bPlus ? 112 : 96) + kResourceDirectory * kDataDirectoryBytes;
    std::uint64_t nAt = 0;
    if (nDirectories <= kResourceDirectory || nDirectoryEntryAt + kDataDirectoryBytes > nOptionalAt + nOptionalBytes ||
        !FileOffsetOf(Read(nDirectoryEntryAt, 4), &nAt) || nAt == 0 || nAt + kDirectoryBytes > nBytes)
        return;
    m_nDirectoryAt = static_cast<size_t>(nAt);
}

std::uint32_t FileResources::Read(size_t nAt, size_t nUnits) const
{
    if (nAt > m_nBytes || m_nBytes - nAt < nUnits)
        return 0;
    std::uint32_t value = 0;
    for (size_t i = nUnits; i-- > 0;)
        value = (value << 8) | m_pFile[nAt + i];
    return value;
}

bool FileResources::FileOffsetOf(std::uint32_t nRva, std::uint64_t* pnAt) const
{
    for (unsigned s = 0; s < m_nSections; ++s) {
        const size_t nAt = m_nSectionsAt + s * kSectionBytes;
        const std::uint64_t nVa = Read(nAt + 12, 4);
        const std::uint64_t nRawBytes = Read(nAt + 16, 4);
        if (nRva >= nVa && nRva - nVa < nRawBytes) {
            *pnAt = Read(nAt + 20, 4) + (nRva - nVa);
            return true;
        }
    }
    return false;
}

bool FileResources::NamesMatch(std::uint32_t nNameAt, const wchar_t* pszName) const
{
    const size_t nAt = m_nDirectoryAt + nNameAt;
    const size_t nLength = Read(nAt, 2);
    for (size_t i = 0; i < nLength; ++i) {
        if (pszName[i] == L'\0' || UpperAscii(static_cast<wchar_t>(Read(nAt + 2 + 2 * i, 2))) != UpperAscii(pszName[i]))
            return false;
    }
    return pszName[nLength] == L'\0';
}

size_t FileResources::FindEntry(size_t nAt, const wchar_t* pszName, std::uint16_t nId, bool bFirst) const
{
    if (!bFirst && pszName == nullptr)
        return FindId(nAt, nId);
    const size_t nEntries = Read(nAt + 12, 2) + static_cast<size_t>(Read(nAt + 14, 2));
    for (size_t e = 0; e < nEntries; ++e) {
        const size_t nEntryAt = nAt + kDirectoryBytes + e * kEntryBytes;
        if (nEntryAt + kEntryBytes > m_nBytes)
            return 0;
        const std::uint32_t nName = Read(nEntryAt, 4);
        const bool bNamed = (nName & kHighBit) != 0;
        const bool bMatch =
            bFirst || (pszName != nullptr ? bNamed && NamesMatch(nName & ~kHighBit, pszName) : !bNamed && nName == nId);
        if (bMatch)
            return nEntryAt;
    }
    return 0;
}

// As the loader finds an id: by halves among the entries after the named
// ones, which are sorted by id. A library's picture directory holds up to
// 65,436 of them; a scan of each for every picture would make reading a
// large library quadratic.
size_t FileResources::FindId(size_t nAt, std::uint16_t nId) const
{
    size_t nLow = Read(nAt + 12, 2);
    size_t nHigh = nLow + Read(nAt + 14, 2);
    while (nLow < nHigh) {
        const size_t e = nLow + (nHigh - nLow) / 2;
        const size_t nEntryAt = nAt + kDirectoryBytes + e * kEntryBytes;
        if (nEntryAt + kEntryBytes > m_nBytes)
            return 0;
        // A named entry here has its high bit set and equals no id.
        const std::uint32_t nName = Read(nEntryAt, 4);
        if (nName == nId)
            return nEntryAt;
        if (nName < nId)
            nLow = e + 1;
        else
            nHigh = e;
    }
    return 0;
}

FileResources::DataEntry FileResources::Locate(std::uint16_t nId, const wchar_t* pszType) const
{
    DataEntry entry;
    if (!IsLibrary())
        return entry;
    // Type, then name, then the first language: each a subdirectory.
    size_t nAt = m_nDirectoryAt;
    const size_t nTypeAt = FindEntry(nAt, pszType, 0, false);
    if (nTypeAt == 0 || (Read(nTypeAt + 4, 4) & kHighBit) == 0)
        return entry;
    nAt = m_nDirectoryAt + (Read(nTypeAt + 4, 4) & ~kHighBit);
    const size_t nNameAt = FindEntry(nAt, nullptr, nId, false);
    if (nNameAt == 0 || (Read(nNameAt + 4, 4) & kHighBit) == 0)
        return entry;
    nAt = m_nDirectoryAt + (Read(nNameAt + 4, 4) & ~kHighBit);
    const size_t nLanguageAt = FindEntry(nAt, nullptr, 0, true);
    if (nLanguageAt == 0 || (Read(nLanguageAt + 4, 4) & kHighBit) != 0)
        return entry;
    const size_t nDataAt = m_nDirectoryAt + Read(nLanguageAt + 4, 4);
    if (nDataAt + 16 > m_nBytes)
        return entry;
    entry.bFound = true;
    entry.nRva = Read(nDataAt, 4);
    entry.nBytes = Read(nDataAt + 4, 4);
    return entry;
}

pictures::ResourceBytes FileResources::Find(std::uint16_t nId, const wchar_t* pszType) const
{
    const DataEntry entry = Locate(nId, pszType);
    pictures::ResourceBytes bytes;
    if (!entry.bFound)
        return bytes;
    std::uint64_t nAt = 0;
    const bool bInFile = FileOffsetOf(entry.nRva, &nAt);
    // An empty resource whose address lies nowhere gives no data, as the
    // loader gives none; one that lies somewhere is there, and empty.
    if (entry.nBytes == 0 && !bInFile)
        return bytes;
    if (!bInFile || nAt + entry.nBytes > m_nBytes) {
        bytes.state = pictures::ResourceState::Outside;
        return bytes;
    }
    bytes.state = pictures::ResourceState::Found;
    bytes.pData = m_pFile + nAt;
    bytes.nBytes = entry.nBytes;
    return bytes;
}

std::uint32_t FileResources::DeclaredSize(std::uint16_t nId, const wchar_t* pszType) const
{
    const DataEntry entry = Locate(nId, pszType);
    return entry.bFound ? entry.nBytes : 0;
}

}  // namespace picture_library

#include "pictures/resource_tree.h"

#include <algorithm>
#include <cstdint>

#include "pictures/library_headers.h"

namespace pictures {

namespace {

constexpr size_t kFileHeaderBytes = 20;
constexpr size_t kSectionBytes = 40;
constexpr unsigned kPe32PlusMagic = 0x20B;
constexpr unsigned kResourceDirectory = 2;  // the data directory of resources
constexpr size_t kDataDirectoryBytes = 8;
constexpr size_t kDirectoryBytes = 16;
constexpr size_t kEntryBytes = 8;
constexpr size_t kDataEntryBytes = 16;
constexpr std::uint32_t kHighBit = 0x80000000u;

std::uint32_t Word(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}

std::uint32_t Dword(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

wchar_t UpperAscii(wchar_t ch)
{
    return ch >= L'a' && ch <= L'z' ? static_cast<wchar_t>(ch - L'a' + L'A') : ch;
}

}  // namespace

ResourceSectionPlace LocateResourceSection(const unsigned char* pHead, size_t nHeadBytes)
{
    ResourceSectionPlace place;
    if (CheckLibraryHeaders(pHead, nHeadBytes, ~std::uint64_t{0}) != LibraryHeaders::Fit)
        return place;
    // The header check has bounded the optional header and the section table.
    const unsigned char* pFile = pHead + Dword(pHead + 0x3C) + 4;
    const unsigned nSections = Word(pFile + 2);
    const size_t nOptionalBytes = Word(pFile + 16);
    const unsigned char* pOptional = pFile + kFileHeaderBytes;
    const bool bPlus = Word(pOptional) == kPe32PlusMagic;
    const std::uint32_t nDirectories = Dword(pOptional + (bPlus ? 108 : 92));
    const size_t nEntryAt = (bPlus ? 112 : 96) + kResourceDirectory * kDataDirectoryBytes;
    if (nDirectories <= kResourceDirectory || nEntryAt + kDataDirectoryBytes > nOptionalBytes)
        return place;
    const std::uint64_t nDirectoryRva = Dword(pOptional + nEntryAt);
    const std::uint64_t nImageBytes = Dword(pOptional + 56);
    if (nDirectoryRva == 0)
        return place;
    const unsigned char* pTable = pOptional + nOptionalBytes;
    for (unsigned i = 0; i < nSections; ++i) {
        const unsigned char* pSection = pTable + i * kSectionBytes;
        const std::uint64_t nVirtualBytes = Dword(pSection + 8);
        const std::uint64_t nRva = Dword(pSection + 12);
        const std::uint64_t nRawBytes = Dword(pSection + 16);
        // What the mapping and the file both hold: past its raw data the
        // image has zeros the file never had, past its virtual size the
        // loader may map nothing. A size of 0 leaves the raw one to decide.
        const std::uint64_t nBytes = nVirtualBytes == 0 ? nRawBytes : std::min(nRawBytes, nVirtualBytes);
        if (nDirectoryRva < nRva || nDirectoryRva - nRva >= nBytes)
            continue;
        if (nRva + nBytes > nImageBytes)
            return place;
        place.bFound = true;
        place.nRva = static_cast<std::uint32_t>(nRva);
        place.nFileAt = Dword(pSection + 20);
        place.nBytes = static_cast<std::uint32_t>(nBytes);
        place.nDirectoryAt = static_cast<std::uint32_t>(nDirectoryRva - nRva);
        return place;
    }
    return place;
}

std::uint32_t ResourceTree::Read(size_t nAt, size_t nUnits) const
{
    // Callers have checked Holds(nAt, nUnits).
    std::uint32_t value = 0;
    for (size_t i = nUnits; i-- > 0;)
        value = (value << 8) | m_pSection[nAt + i];
    return value;
}

ResourceTree::Step ResourceTree::Subdirectory(size_t nEntryAt, size_t* pnAt) const
{
    const std::uint32_t nTarget = Read(nEntryAt + 4, 4);
    if ((nTarget & kHighBit) == 0)
        return Step::Damaged;
    const size_t nAt = static_cast<size_t>(m_nDirectoryAt) + (nTarget & ~kHighBit);
    if (!Holds(nAt, kDirectoryBytes))
        return Step::Damaged;
    *pnAt = nAt;
    return Step::Found;
}

ResourceTree::Step ResourceTree::NameMatches(std::uint32_t nNameAt, const wchar_t* pszName, bool* pbMatch) const
{
    const size_t nAt = static_cast<size_t>(m_nDirectoryAt) + nNameAt;
    if (!Holds(nAt, 2))
        return Step::Damaged;
    const size_t nLength = Read(nAt, 2);
    if (!Holds(nAt + 2, 2 * nLength))
        return Step::Damaged;
    *pbMatch = false;
    for (size_t i = 0; i < nLength; ++i) {
        if (pszName[i] == L'\0' || UpperAscii(static_cast<wchar_t>(Read(nAt + 2 + 2 * i, 2))) != UpperAscii(pszName[i]))
            return Step::Found;
    }
    *pbMatch = pszName[nLength] == L'\0';
    return Step::Found;
}

ResourceTree::Step ResourceTree::FindNamed(size_t nAt, const wchar_t* pszName, size_t* pnEntryAt) const
{
    const size_t nNamed = Read(nAt + 12, 2);
    if (!Holds(nAt + kDirectoryBytes, nNamed * kEntryBytes))
        return Step::Damaged;
    for (size_t e = 0; e < nNamed; ++e) {
        const size_t nEntryAt = nAt + kDirectoryBytes + e * kEntryBytes;
        const std::uint32_t nName = Read(nEntryAt, 4);
        bool bMatch = false;
        if ((nName & kHighBit) == 0 || NameMatches(nName & ~kHighBit, pszName, &bMatch) != Step::Found)
            return Step::Damaged;
        if (bMatch) {
            *pnEntryAt = nEntryAt;
            return Step::Found;
        }
    }
    return Step::Missing;
}

// By halves among the entries after the named ones, which are sorted by id:
// a library's picture directory holds up to 65,436 of them.
ResourceTree::Step ResourceTree::FindId(size_t nAt, std::uint32_t nId, size_t* pnEntryAt) const
{
    size_t nLow = Read(nAt + 12, 2);
    size_t nHigh = nLow + Read(nAt + 14, 2);
    if (!Holds(nAt + kDirectoryBytes, nHigh * kEntryBytes))
        return Step::Damaged;
    while (nLow < nHigh) {
        const size_t e = nLow + (nHigh - nLow) / 2;
        const size_t nEntryAt = nAt + kDirectoryBytes + e * kEntryBytes;
        // A named entry here has its high bit set and equals no id.
        const std::uint32_t nName = Read(nEntryAt, 4);
        if (nName == nId) {
            *pnEntryAt = nEntryAt;
            return Step::Found;
        }
        if (nName < nId)
            nLow = e + 1;
        else
            nHigh = e;
    }
    return Step::Missing;
}

TreeEntry ResourceTree::Find(const wchar_t* pszType, std::uint16_t nId) const
{
    TreeEntry entry;
    const auto nTypeId = reinterpret_cast<std::uintptr_t>(pszType);
    const bool bTypeById = nTypeId < 0x10000;
    // Exactly three levels, type, id and language, each a subdirectory of
    // the one before: no entry is followed further, so no loop can form.
    size_t nAt = m_nDirectoryAt;
    size_t nEntryAt = 0;
    Step step = Holds(nAt, kDirectoryBytes) ? Step::Found : Step::Damaged;
    if (step == Step::Found)
        step = bTypeById ? FindId(nAt, static_cast<std::uint32_t>(nTypeId), &nEntryAt)
                         : FindNamed(nAt, pszType, &nEntryAt);
    if (step == Step::Found)
        step = Subdirectory(nEntryAt, &nAt);
    if (step == Step::Found)
        step = FindId(nAt, nId, &nEntryAt);
    if (step == Step::Found)
        step = Subdirectory(nEntryAt, &nAt);
    if (step == Step::Found) {
        // The first language, named or not.
        const size_t nLanguages = Read(nAt + 12, 2) + static_cast<size_t>(Read(nAt + 14, 2));
        if (nLanguages == 0)
            step = Step::Missing;
        else if (!Holds(nAt + kDirectoryBytes, kEntryBytes))
            step = Step::Damaged;
        else
            nEntryAt = nAt + kDirectoryBytes;
    }
    if (step != Step::Found) {
        entry.state = step == Step::Missing ? TreeEntryState::Missing : TreeEntryState::Damaged;
        return entry;
    }
    const std::uint32_t nDataEntry = Read(nEntryAt + 4, 4);
    const size_t nDataEntryAt = static_cast<size_t>(m_nDirectoryAt) + nDataEntry;
    entry.state = TreeEntryState::Damaged;
    if ((nDataEntry & kHighBit) != 0 || !Holds(nDataEntryAt, kDataEntryBytes))
        return entry;
    const std::uint32_t nDataRva = Read(nDataEntryAt, 4);
    entry.nDeclaredBytes = Read(nDataEntryAt + 4, 4);
    // The data lies wholly in this section, where the walk has proven the
    // memory; a range past its end is read as outside, even by one byte.
    if (nDataRva < m_nSectionRva || !Holds(nDataRva - m_nSectionRva, entry.nDeclaredBytes))
        return entry;
    entry.state = TreeEntryState::Found;
    entry.nAt = nDataRva - m_nSectionRva;
    entry.nBytes = entry.nDeclaredBytes;
    return entry;
}

}  // namespace pictures

#include "tests/support/resource_entry.h"

#include <cstring>
#include <cwctype>

#include "tests/support/paths.h"

namespace test_support {

namespace {

// A read past the end gives 0 instead of failing, so a truncated file mostly ends as "not found"
// in the search.
DWORD Dword(const std::string& bytes, size_t at)
{
    DWORD value = 0;
    if (at + 4 <= bytes.size())
        std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

WORD Word(const std::string& bytes, size_t at)
{
    WORD value = 0;
    if (at + 2 <= bytes.size())
        std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

// Where in the file the data entry of the resource lies, or 0.
struct Located {
    size_t nEntryAt = 0;
    size_t nLanguageAt = 0;  // where the language's entry (id, then the data entry's offset) lies
    DWORD nImageSize = 0;
};

Located Locate(const std::string& bytes, const wchar_t* pszType, WORD nId)
{
    Located located;
    const size_t nPe = Dword(bytes, 0x3C);
    if (bytes.size() < nPe + 24 + 240 || std::memcmp(bytes.data() + nPe, "PE\0\0", 4) != 0)
        return located;
    const WORD nSections = Word(bytes, nPe + 6);
    const size_t nOptional = nPe + 24;
    const size_t nSectionTable = nOptional + Word(bytes, nPe + 20);
    located.nImageSize = Dword(bytes, nOptional + 56);
    const DWORD nRsrcRva = Dword(bytes, nOptional + 112 + 2 * 8);
    size_t nRsrcAt = 0;
    for (WORD i = 0; i < nSections; ++i) {
        const size_t s = nSectionTable + i * 40;
        const DWORD nVa = Dword(bytes, s + 12);
        if (nRsrcRva >= nVa && nRsrcRva < nVa + Dword(bytes, s + 16))
            nRsrcAt = Dword(bytes, s + 20) + (nRsrcRva - nVa);
    }
    if (nRsrcAt == 0)
        return located;

    // Finds, in the directory at nDir, the entry of this name (a text) or id:
    // where it lies, or 0.
    auto findAt = [&](size_t nDir, const wchar_t* pszName, WORD nWantedId) -> size_t {
        const WORD nNamed = Word(bytes, nDir + 12);
        const WORD nIds = Word(bytes, nDir + 14);
        for (size_t k = 0; k < static_cast<size_t>(nNamed) + nIds; ++k) {
            const size_t e = nDir + 16 + k * 8;
            const DWORD nName = Dword(bytes, e);
            bool bMatch = false;
            if (pszName != nullptr && (nName & 0x80000000) != 0) {
                const size_t n = nRsrcAt + (nName & 0x7FFFFFFF);
                const WORD nLength = Word(bytes, n);
                bMatch = nLength == wcslen(pszName);
                for (WORD c = 0; bMatch && c < nLength; ++c)
                    bMatch = std::towupper(Word(bytes, n + 2 + c * 2)) == std::towupper(pszName[c]);
            } else if (pszName == nullptr) {
                bMatch = (nName & 0x80000000) == 0 && (nWantedId == 0 || nName == nWantedId);
            }
            if (bMatch)
                return e;
        }
        return 0;
    };
    auto find = [&](size_t nDir, const wchar_t* pszName, WORD nWantedId) -> DWORD {
        const size_t e = findAt(nDir, pszName, nWantedId);
        return e != 0 ? Dword(bytes, e + 4) : 0;
    };
    const DWORD nType = find(nRsrcAt, pszType, 0);
    if ((nType & 0x80000000) == 0)
        return located;
    const DWORD nName = find(nRsrcAt + (nType & 0x7FFFFFFF), nullptr, nId);
    if ((nName & 0x80000000) == 0)
        return located;
    const size_t nLanguageAt = findAt(nRsrcAt + (nName & 0x7FFFFFFF), nullptr, 0);
    const DWORD nLanguage = nLanguageAt != 0 ? Dword(bytes, nLanguageAt + 4) : 0;
    if (nLanguage == 0 || (nLanguage & 0x80000000) != 0)
        return located;
    located.nEntryAt = nRsrcAt + nLanguage;
    located.nLanguageAt = nLanguageAt;
    return located;
}

}  // namespace

bool ReadResourceEntry(const std::wstring& path, const wchar_t* pszType, WORD nId, ResourceEntry* pEntry)
{
    const std::string bytes = ReadFileBytes(path);
    const Located located = Locate(bytes, pszType, nId);
    if (located.nEntryAt == 0 || located.nEntryAt + 16 > bytes.size())
        return false;
    pEntry->nRva = Dword(bytes, located.nEntryAt);
    pEntry->nSize = Dword(bytes, located.nEntryAt + 4);
    pEntry->nImageSize = located.nImageSize;
    return true;
}

bool WriteResourceEntry(const std::wstring& path, const wchar_t* pszType, WORD nId, const ResourceEntry& entry)
{
    std::string bytes = ReadFileBytes(path);
    const Located located = Locate(bytes, pszType, nId);
    if (located.nEntryAt == 0 || located.nEntryAt + 16 > bytes.size())
        return false;
    // Only the first 8 of the entry's 16 bytes change; the code page and the reserved field stay.
    std::memcpy(&bytes[located.nEntryAt], &entry.nRva, 4);
    std::memcpy(&bytes[located.nEntryAt + 4], &entry.nSize, 4);
    return WriteFileBytes(path, bytes);
}

bool MoveDataEntry(const std::wstring& path, const wchar_t* pszType, WORD nId, DWORD nBy)
{
    std::string bytes = ReadFileBytes(path);
    const Located located = Locate(bytes, pszType, nId);
    if (located.nLanguageAt == 0)
        return false;
    const DWORD nOffset = Dword(bytes, located.nLanguageAt + 4) + nBy;
    std::memcpy(&bytes[located.nLanguageAt + 4], &nOffset, 4);
    return WriteFileBytes(path, bytes);
}

}  // namespace test_support

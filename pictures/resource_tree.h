#pragma once
// A library's resource directory, walked within the bytes of the one
// section that holds it before anything of it is used: types, ids,
// languages and data entries, each offset, size and count bounded by that
// section. A library declares all of them itself; an entry the walk has not
// proven is never handed to anyone, the system's loader included.

#include <cstddef>
#include <cstdint>

namespace pictures {

// The section that holds a library's resource directory, from headers that
// CheckLibraryHeaders finds Fit.
struct ResourceSectionPlace {
    bool bFound = false;
    std::uint32_t nRva = 0;          // the section's address in the mapped image
    std::uint32_t nFileAt = 0;       // its raw data's offset in the file
    std::uint32_t nBytes = 0;        // what both its raw data and its virtual extent hold
    std::uint32_t nDirectoryAt = 0;  // the directory's offset in the section
};
ResourceSectionPlace LocateResourceSection(const unsigned char* pHead, size_t nHeadBytes);

enum class TreeEntryState {
    Found,    // nAt and nBytes lie in the section
    Missing,  // the tree has no such entry
    Damaged,  // the path to it, or its data, leaves the section or does not hold together
};
struct TreeEntry {
    TreeEntryState state = TreeEntryState::Missing;
    size_t nAt = 0;  // the data's offset in the section
    size_t nBytes = 0;
    std::uint32_t nDeclaredBytes = 0;  // its data entry's size, as declared (also when Damaged)
};

// The section's bytes (nBytes of them, as ResourceSectionPlace tells), which
// outlive this object.
class ResourceTree {
public:
    ResourceTree(const unsigned char* pSection, size_t nBytes, std::uint32_t nSectionRva, std::uint32_t nDirectoryAt)
        : m_pSection(pSection), m_nBytes(nBytes), m_nSectionRva(nSectionRva), m_nDirectoryAt(nDirectoryAt)
    {
    }

    // The first language of resource nId of a type: by name (without regard
    // to ASCII case) or, for a pointer value below 0x10000, by id; the ids of
    // a directory searched by halves, as the system's loader searches them.
    TreeEntry Find(const wchar_t* pszType, std::uint16_t nId) const;

private:
    enum class Step { Found, Missing, Damaged };
    Step Subdirectory(size_t nEntryAt, size_t* pnAt) const;
    Step FindNamed(size_t nAt, const wchar_t* pszName, size_t* pnEntryAt) const;
    Step FindId(size_t nAt, std::uint32_t nId, size_t* pnEntryAt) const;
    Step NameMatches(std::uint32_t nNameAt, const wchar_t* pszName, bool* pbMatch) const;
    bool Holds(size_t nAt, size_t nBytes) const { return nAt <= m_nBytes && m_nBytes - nAt >= nBytes; }
    std::uint32_t Read(size_t nAt, size_t nUnits) const;

    const unsigned char* m_pSection;
    size_t m_nBytes;
    std::uint32_t m_nSectionRva;
    std::uint32_t m_nDirectoryAt;
};

}  // namespace pictures

// The lookup of a library picture by position over an arbitrary resource
// layout: the input is a table of resources (id, state, offset and size
// into the rest of the input) and a position. Whatever the table says, a
// picture is only Found with bytes that lie in the input and pass the
// checks, and the folder stands in only where the library has none.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pictures/library_format.h"
#include "pictures/library_lookup.h"

namespace {

struct Entry {
    std::uint16_t nId;
    std::uint8_t state;
    std::uint32_t nAt;
    std::uint32_t nBytes;
};

class FuzzedResources final : public pictures::LibraryResources {
public:
    FuzzedResources(const std::uint8_t* pData, size_t nBytes, std::vector<Entry> entries)
        : m_pData(pData), m_nBytes(nBytes), m_entries(std::move(entries))
    {
    }

    pictures::ResourceBytes Find(std::uint16_t nId, const wchar_t* pszType) const override
    {
        pictures::ResourceBytes bytes;
        if (std::wcscmp(pszType, pictures::kPictureType) != 0)
            return bytes;
        for (const Entry& entry : m_entries) {
            if (entry.nId != nId)
                continue;
            // The platform side's promise: Found only for a range in the data.
            if (entry.state % 3 == 0 && entry.nAt <= m_nBytes && entry.nBytes <= m_nBytes - entry.nAt) {
                bytes.state = pictures::ResourceState::Found;
                bytes.pData = m_pData + entry.nAt;
                bytes.nBytes = entry.nBytes;
            } else {
                bytes.state = entry.state % 3 == 1 ? pictures::ResourceState::Outside : pictures::ResourceState::Missing;
            }
            return bytes;
        }
        return bytes;
    }

    const std::uint8_t* Data() const { return m_pData; }
    size_t Size() const { return m_nBytes; }

private:
    const std::uint8_t* m_pData;
    size_t m_nBytes;
    std::vector<Entry> m_entries;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, size_t nBytes)
{
    constexpr size_t kEntryBytes = 11;
    if (nBytes < 3)
        return 0;
    const size_t nPosition = (pData[0] | (pData[1] << 8)) % (pictures::kMaxLibraryCharacters + 8);
    const size_t nEntries = pData[2] % 8;
    if (nBytes < 3 + nEntries * kEntryBytes)
        return 0;
    std::vector<Entry> entries;
    for (size_t i = 0; i < nEntries; ++i) {
        const std::uint8_t* p = pData + 3 + i * kEntryBytes;
        Entry entry{};
        entry.nId = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
        entry.state = p[2];
        std::memcpy(&entry.nAt, p + 3, 4);
        std::memcpy(&entry.nBytes, p + 7, 4);
        entries.push_back(entry);
    }
    const size_t nTable = 3 + nEntries * kEntryBytes;
    const FuzzedResources resources(pData + nTable, nBytes - nTable, entries);
    const pictures::LibraryLookup lookup = pictures::LookUpLibraryPicture(resources, nPosition);
    if (lookup.outcome == pictures::LookupOutcome::Found) {
        const auto* pFound = static_cast<const std::uint8_t*>(lookup.pData);
        if (pFound < resources.Data() || lookup.nBytes > resources.Size() ||
            pFound + lookup.nBytes > resources.Data() + resources.Size() ||
            lookup.refusal != pictures::PictureRefusal::None || lookup.proof.nDecoderBytes == 0)
            __builtin_trap();
    }
    if (pictures::FolderStandsIn(lookup.outcome) && lookup.outcome != pictures::LookupOutcome::Missing &&
        pictures::HasPictureResourceId(nPosition))
        __builtin_trap();
    return 0;
}

#include "tools/picture_library/pe_writer/resource_image.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <numeric>

#include "tools/picture_library/platform/resource_name_case.h"

namespace picture_library {
namespace {

// The PE32+ format's fields that the image sets, by offset, written
// little-endian: the same bytes from the Windows program and the native one.
namespace pe {
constexpr size_t kDosHeaderBytes = 64;
constexpr size_t kDosNewHeaderAt = 0x3C;            // e_lfanew
constexpr std::uint16_t kDosSignature = 0x5A4D;     // "MZ"
constexpr std::uint32_t kNtSignature = 0x00004550;  // "PE\0\0"

// The file header, after the signature.
constexpr size_t kFileHeaderAt = 4;
constexpr size_t kMachine = 0, kNumberOfSections = 2, kTimeDateStamp = 4, kSizeOfOptionalHeader = 16,
                 kCharacteristics = 18;
constexpr size_t kFileHeaderBytes = 20;
constexpr std::uint16_t kMachineAmd64 = 0x8664;
constexpr std::uint16_t kExecutableImage = 0x0002, kLineNumbersStripped = 0x0004, kLargeAddressAware = 0x0020,
                        kDebugStripped = 0x0200, kDll = 0x2000;

// The optional header (PE32+), after the file header.
constexpr size_t kOptionalHeaderAt = kFileHeaderAt + kFileHeaderBytes;
constexpr size_t kMagic = 0, kSizeOfInitializedData = 8, kAddressOfEntryPoint = 16, kImageBase = 24,
                 kSectionAlignment = 32, kFileAlignment = 36, kMajorOperatingSystemVersion = 40,
                 kMajorSubsystemVersion = 48, kSizeOfImage = 56, kSizeOfHeaders = 60, kCheckSum = 64, kSubsystem = 68,
                 kDllCharacteristics = 70, kSizeOfStackReserve = 72, kSizeOfStackCommit = 80, kSizeOfHeapReserve = 88,
                 kSizeOfHeapCommit = 96, kNumberOfRvaAndSizes = 108, kDataDirectories = 112;
constexpr size_t kDataDirectoryCount = 16;
constexpr size_t kDataDirectoryBytes = 8;
constexpr size_t kOptionalHeaderBytes = kDataDirectories + kDataDirectoryCount * kDataDirectoryBytes;  // 240
constexpr size_t kResourceDirectory = 2;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint16_t kSubsystemWindowsGui = 2;
constexpr std::uint16_t kHighEntropyVa = 0x0020, kDynamicBase = 0x0040, kNxCompatible = 0x0100;
constexpr size_t kNtHeadersBytes = kOptionalHeaderAt + kOptionalHeaderBytes;

// A section header.
constexpr size_t kSectionName = 0, kVirtualSize = 8, kVirtualAddress = 12, kSizeOfRawData = 16, kPointerToRawData = 20,
                 kSectionCharacteristics = 36;
constexpr std::uint32_t kInitializedData = 0x00000040, kMemoryRead = 0x40000000;

// The resource tree.
constexpr size_t kDirectoryBytes = 16;  // characteristics, time, version, then the two counts
constexpr size_t kNamedEntries = 12, kIdEntries = 14;
constexpr size_t kDirectoryEntryBytes = 8;  // name or id, then the offset of what it leads to
constexpr size_t kDataEntryBytes = 16;      // address, size, code page, reserved
constexpr std::uint32_t kNameIsString = 0x80000000u;
constexpr std::uint32_t kDataIsDirectory = 0x80000000u;
constexpr size_t kUnitBytes = 2;  // a name's UTF-16 units
}  // namespace pe

// Headers (DOS header, PE signature, file and optional header, one section
// header) fit in one file-alignment unit; the section follows them.
constexpr std::uint32_t kSectionRva = kSectionAlignment;
constexpr size_t kDataAlignment = 8;
constexpr std::uint64_t kImageBase = 0x180000000ULL;

void Put16(std::vector<unsigned char>* pImage, size_t nAt, std::uint16_t value)
{
    (*pImage)[nAt] = static_cast<unsigned char>(value);
    (*pImage)[nAt + 1] = static_cast<unsigned char>(value >> 8);
}

void Put32(std::vector<unsigned char>* pImage, size_t nAt, std::uint32_t value)
{
    Put16(pImage, nAt, static_cast<std::uint16_t>(value));
    Put16(pImage, nAt + 2, static_cast<std::uint16_t>(value >> 16));
}

void Put64(std::vector<unsigned char>* pImage, size_t nAt, std::uint64_t value)
{
    Put32(pImage, nAt, static_cast<std::uint32_t>(value));
    Put32(pImage, nAt + 4, static_cast<std::uint32_t>(value >> 32));
}

size_t AlignUp(size_t n, size_t alignment)
{
    return (n + alignment - 1) / alignment * alignment;
}

// The loader upper-cases the name it looks for and finds it by binary search
// among a directory's named entries, unit by unit: names are stored in upper
// case, as resource compilers store them, and sorted by their units. Ids
// follow, ascending.
int CompareNames(const ResourceName& a, const ResourceName& b)
{
    const bool aIsText = !a.text.empty();
    const bool bIsText = !b.text.empty();
    if (aIsText != bIsText)
        return aIsText ? -1 : 1;
    if (!aIsText)
        return a.id < b.id ? -1 : (a.id > b.id ? 1 : 0);
    return a.text.compare(b.text);
}

ResourceName StoredName(const ResourceName& name)
{
    return name.text.empty() ? name : ResourceName::Text(UpperCaseResourceName(name.text));
}

struct LanguageNode {
    std::uint16_t language;
    size_t nEntry;  // index into the caller's entries
};
struct NameNode {
    ResourceName name;
    std::vector<LanguageNode> languages;
};
struct TypeNode {
    ResourceName type;
    std::vector<NameNode> names;
};

// Where everything goes, as offsets from the start of the section.
struct Layout {
    std::vector<ResourceEntry> entries;  // names as stored
    std::vector<TypeNode> tree;
    size_t nDataEntriesAt = 0;
    size_t nStringsAt = 0;
    size_t nDataAt = 0;
    size_t nSectionBytes = 0;    // unaligned
    std::vector<size_t> dataAt;  // by entry
    bool bDuplicates = false;
    std::uint32_t nFileAlignment = kFileAlignment;  // also the headers' bytes
};

size_t DirectoryBytes(size_t nEntries)
{
    return pe::kDirectoryBytes + nEntries * pe::kDirectoryEntryBytes;
}

size_t StringBytes(const ResourceName& name)
{
    return name.text.empty() ? 0 : pe::kUnitBytes + name.text.size() * pe::kUnitBytes;
}

Layout PlanLayout(const std::vector<ResourceEntry>& givenEntries, std::uint32_t nFileAlignment)
{
    Layout layout;
    layout.nFileAlignment = nFileAlignment;
    layout.entries.reserve(givenEntries.size());
    for (const ResourceEntry& entry : givenEntries)
        layout.entries.push_back(
            ResourceEntry{StoredName(entry.type), StoredName(entry.name), entry.language, entry.nBytes});
    const std::vector<ResourceEntry>& entries = layout.entries;
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const ResourceEntry& ea = entries[a];
        const ResourceEntry& eb = entries[b];
        if (const int c = CompareNames(ea.type, eb.type))
            return c < 0;
        if (const int c = CompareNames(ea.name, eb.name))
            return c < 0;
        return ea.language < eb.language;
    });
    for (size_t nEntry : order) {
        const ResourceEntry& entry = entries[nEntry];
        if (layout.tree.empty() || CompareNames(layout.tree.back().type, entry.type) != 0)
            layout.tree.push_back(TypeNode{entry.type, {}});
        std::vector<NameNode>& names = layout.tree.back().names;
        if (names.empty() || CompareNames(names.back().name, entry.name) != 0)
            names.push_back(NameNode{entry.name, {}});
        std::vector<LanguageNode>& languages = names.back().languages;
        if (!languages.empty() && languages.back().language == entry.language)
            layout.bDuplicates = true;
        languages.push_back(LanguageNode{entry.language, nEntry});
    }

    // Directories first (root, types, names), then the data entries, the
    // name strings and the data, each datum aligned.
    size_t nAt = DirectoryBytes(layout.tree.size());
    size_t nStringBytes = 0;
    for (const TypeNode& type : layout.tree) {
        nAt += DirectoryBytes(type.names.size());
        nStringBytes += StringBytes(type.type);
        for (const NameNode& name : type.names) {
            nAt += DirectoryBytes(name.languages.size());
            nStringBytes += StringBytes(name.name);
        }
    }
    layout.nDataEntriesAt = nAt;
    layout.nStringsAt = nAt + entries.size() * pe::kDataEntryBytes;
    layout.nDataAt = AlignUp(layout.nStringsAt + nStringBytes, kDataAlignment);
    layout.dataAt.resize(entries.size());
    nAt = layout.nDataAt;
    for (const TypeNode& type : layout.tree) {
        for (const NameNode& name : type.names) {
            for (const LanguageNode& language : name.languages) {
                // Past the bound the sum is not needed: the image is refused.
                const size_t nBytes = std::min(entries[language.nEntry].nBytes, kMaxImageBytes + 1);
                layout.dataAt[language.nEntry] = nAt;
                nAt = AlignUp(nAt + nBytes, kDataAlignment);
            }
        }
    }
    layout.nSectionBytes = nAt;
    return layout;
}

size_t ImageBytesOf(const Layout& layout)
{
    return layout.nFileAlignment + AlignUp(layout.nSectionBytes, layout.nFileAlignment);
}

void WriteHeaders(const Layout& layout, std::vector<unsigned char>* pImage)
{
    Put16(pImage, 0, pe::kDosSignature);
    Put32(pImage, pe::kDosNewHeaderAt, static_cast<std::uint32_t>(pe::kDosHeaderBytes));

    const size_t nNtAt = pe::kDosHeaderBytes;
    const std::uint32_t nRawBytes = static_cast<std::uint32_t>(AlignUp(layout.nSectionBytes, layout.nFileAlignment));
    Put32(pImage, nNtAt, pe::kNtSignature);
    const size_t nFileAt = nNtAt + pe::kFileHeaderAt;
    Put16(pImage, nFileAt + pe::kMachine, pe::kMachineAmd64);
    Put16(pImage, nFileAt + pe::kNumberOfSections, 1);
    Put32(pImage, nFileAt + pe::kTimeDateStamp, 0);  // the same inputs give the same bytes
    Put16(pImage, nFileAt + pe::kSizeOfOptionalHeader, static_cast<std::uint16_t>(pe::kOptionalHeaderBytes));
    Put16(pImage, nFileAt + pe::kCharacteristics,
          pe::kExecutableImage | pe::kLineNumbersStripped | pe::kLargeAddressAware | pe::kDebugStripped | pe::kDll);

    const size_t nOptionalAt = nNtAt + pe::kOptionalHeaderAt;
    Put16(pImage, nOptionalAt + pe::kMagic, pe::kPe32PlusMagic);
    Put32(pImage, nOptionalAt + pe::kSizeOfInitializedData, nRawBytes);
    Put32(pImage, nOptionalAt + pe::kAddressOfEntryPoint, 0);  // no code: nothing runs when it is loaded
    Put64(pImage, nOptionalAt + pe::kImageBase, kImageBase);
    Put32(pImage, nOptionalAt + pe::kSectionAlignment, kSectionAlignment);
    Put32(pImage, nOptionalAt + pe::kFileAlignment, layout.nFileAlignment);
    Put16(pImage, nOptionalAt + pe::kMajorOperatingSystemVersion, 6);
    Put16(pImage, nOptionalAt + pe::kMajorSubsystemVersion, 6);
    Put32(pImage, nOptionalAt + pe::kSizeOfImage,
          static_cast<std::uint32_t>(kSectionRva + AlignUp(layout.nSectionBytes, kSectionAlignment)));
    Put32(pImage, nOptionalAt + pe::kSizeOfHeaders, layout.nFileAlignment);
    Put16(pImage, nOptionalAt + pe::kSubsystem, pe::kSubsystemWindowsGui);
    // Without relocations the loader may still place it anywhere: it holds
    // no address that would need fixing.
    Put16(pImage, nOptionalAt + pe::kDllCharacteristics, pe::kHighEntropyVa | pe::kDynamicBase | pe::kNxCompatible);
    Put64(pImage, nOptionalAt + pe::kSizeOfStackReserve, 0x100000);
    Put64(pImage, nOptionalAt + pe::kSizeOfStackCommit, 0x1000);
    Put64(pImage, nOptionalAt + pe::kSizeOfHeapReserve, 0x100000);
    Put64(pImage, nOptionalAt + pe::kSizeOfHeapCommit, 0x1000);
    Put32(pImage, nOptionalAt + pe::kNumberOfRvaAndSizes, static_cast<std::uint32_t>(pe::kDataDirectoryCount));
    const size_t nResourcesAt = nOptionalAt + pe::kDataDirectories + pe::kResourceDirectory * pe::kDataDirectoryBytes;
    Put32(pImage, nResourcesAt, kSectionRva);
    Put32(pImage, nResourcesAt + 4, static_cast<std::uint32_t>(layout.nSectionBytes));

    const size_t nSectionAt = nNtAt + pe::kNtHeadersBytes;
    std::memcpy(pImage->data() + nSectionAt + pe::kSectionName, ".rsrc", 5);
    Put32(pImage, nSectionAt + pe::kVirtualSize, static_cast<std::uint32_t>(layout.nSectionBytes));
    Put32(pImage, nSectionAt + pe::kVirtualAddress, kSectionRva);
    Put32(pImage, nSectionAt + pe::kSizeOfRawData, nRawBytes);
    Put32(pImage, nSectionAt + pe::kPointerToRawData, layout.nFileAlignment);
    Put32(pImage, nSectionAt + pe::kSectionCharacteristics, pe::kInitializedData | pe::kMemoryRead);
}

// Writes the resource tree; nodes, data entries and strings are placed in
// the order PlanLayout counted them.
class TreeWriter {
public:
    TreeWriter(const Layout& layout, const std::vector<ResourceEntry>& entries, std::vector<unsigned char>* pImage)
        : m_layout(layout), m_entries(entries), m_pImage(pImage), m_nStringAt(layout.nStringsAt)
    {
    }

    void Write()
    {
        // Breadth first: the root, every type's directory, every name's.
        size_t nTypeAt = DirectoryBytes(m_layout.tree.size());
        size_t nNameAt = nTypeAt;
        for (const TypeNode& type : m_layout.tree)
            nNameAt += DirectoryBytes(type.names.size());
        size_t nDataEntry = 0;

        PutDirectory(0, m_layout.tree.size(), NamedCount(m_layout.tree, [](const TypeNode& t) { return &t.type; }));
        for (size_t t = 0; t < m_layout.tree.size(); ++t) {
            const TypeNode& type = m_layout.tree[t];
            PutEntry(0, t, type.type, nTypeAt, true);
            PutDirectory(nTypeAt, type.names.size(), NamedCount(type.names, [](const NameNode& n) { return &n.name; }));
            for (size_t n = 0; n < type.names.size(); ++n) {
                const NameNode& name = type.names[n];
                PutEntry(nTypeAt, n, name.name, nNameAt, true);
                PutDirectory(nNameAt, name.languages.size(), 0);
                for (size_t l = 0; l < name.languages.size(); ++l) {
                    const LanguageNode& language = name.languages[l];
                    const size_t nDataEntryAt = m_layout.nDataEntriesAt + nDataEntry++ * pe::kDataEntryBytes;
                    PutEntry(nNameAt, l, ResourceName::Id(language.language), nDataEntryAt, false);
                    // Code page and the reserved field stay 0.
                    const size_t nAt = m_layout.nFileAlignment + nDataEntryAt;
                    Put32(m_pImage, nAt, static_cast<std::uint32_t>(kSectionRva + m_layout.dataAt[language.nEntry]));
                    Put32(m_pImage, nAt + 4, static_cast<std::uint32_t>(m_entries[language.nEntry].nBytes));
                }
                nNameAt += DirectoryBytes(name.languages.size());
            }
            nTypeAt += DirectoryBytes(type.names.size());
        }
    }

private:
    template <typename Nodes, typename NameOf>
    static size_t NamedCount(const Nodes& nodes, NameOf nameOf)
    {
        return static_cast<size_t>(
            std::count_if(nodes.begin(), nodes.end(), [&](const auto& node) { return !nameOf(node)->text.empty(); }));
    }

    // Characteristics, time stamp and version stay 0.
    void PutDirectory(size_t nAt, size_t nEntries, size_t nNamed)
    {
        Put16(m_pImage, m_layout.nFileAlignment + nAt + pe::kNamedEntries, static_cast<std::uint16_t>(nNamed));
        Put16(m_pImage, m_layout.nFileAlignment + nAt + pe::kIdEntries, static_cast<std::uint16_t>(nEntries - nNamed));
    }

    void PutEntry(size_t nDirectoryAt, size_t nIndex, const ResourceName& name, size_t nTargetAt, bool bDirectory)
    {
        std::uint32_t nName = name.id;
        if (!name.text.empty()) {
            // Its length in units, then the units, without a terminator.
            nName = pe::kNameIsString | static_cast<std::uint32_t>(m_nStringAt);
            const size_t nAt = m_layout.nFileAlignment + m_nStringAt;
            Put16(m_pImage, nAt, static_cast<std::uint16_t>(name.text.size()));
            for (size_t i = 0; i < name.text.size(); ++i)
                Put16(m_pImage, nAt + pe::kUnitBytes * (1 + i), static_cast<std::uint16_t>(name.text[i]));
            m_nStringAt += StringBytes(name);
        }
        const std::uint32_t nTarget = static_cast<std::uint32_t>(nTargetAt) | (bDirectory ? pe::kDataIsDirectory : 0);
        const size_t nEntryAt = nDirectoryAt + pe::kDirectoryBytes + nIndex * pe::kDirectoryEntryBytes;
        Put32(m_pImage, m_layout.nFileAlignment + nEntryAt, nName);
        Put32(m_pImage, m_layout.nFileAlignment + nEntryAt + 4, nTarget);
    }

    const Layout& m_layout;
    const std::vector<ResourceEntry>& m_entries;
    std::vector<unsigned char>* m_pImage;
    size_t m_nStringAt;
};

}  // namespace

size_t ResourceImageBytes(const std::vector<ResourceEntry>& entries)
{
    const Layout layout = PlanLayout(entries, kFileAlignment);
    return layout.bDuplicates ? 0 : ImageBytesOf(layout);
}

bool LayOutResourceImage(const std::vector<ResourceEntry>& entries, std::vector<unsigned char>* pImage,
                         std::vector<size_t>* pDataOffsets, std::uint32_t nFileAlignment)
{
    const Layout layout = PlanLayout(entries, nFileAlignment);
    const size_t nImageBytes = ImageBytesOf(layout);
    if (layout.bDuplicates || nImageBytes > kMaxImageBytes)
        return false;
    pImage->assign(nImageBytes, 0);
    WriteHeaders(layout, pImage);
    TreeWriter(layout, layout.entries, pImage).Write();
    pDataOffsets->resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        (*pDataOffsets)[i] = layout.nFileAlignment + layout.dataAt[i];
    return true;
}

void SealResourceImage(std::vector<unsigned char>* pImage)
{
    // The image checksum: 16-bit words summed with end-around carry, the
    // checksum field counted as 0, plus the file's length.
    std::vector<unsigned char>& image = *pImage;
    const size_t nChecksumAt = pe::kDosHeaderBytes + pe::kOptionalHeaderAt + pe::kCheckSum;
    Put32(pImage, nChecksumAt, 0);
    unsigned long long nSum = 0;
    for (size_t i = 0; i + 1 < image.size(); i += 2) {
        nSum += image[i] | (image[i + 1] << 8);
        nSum = (nSum & 0xFFFF) + (nSum >> 16);
    }
    if (image.size() % 2 != 0)
        nSum += image.back();
    nSum = (nSum & 0xFFFF) + (nSum >> 16);
    nSum = (nSum & 0xFFFF) + (nSum >> 16);
    Put32(pImage, nChecksumAt, static_cast<std::uint32_t>(nSum + image.size()));
}

}  // namespace picture_library

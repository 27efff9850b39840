#include "tools/picture_library/resource_image.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <numeric>

namespace picture_library {
namespace {

// Headers (DOS header, PE signature, file and optional header, one section
// header) fit in one file-alignment unit; the section follows them.
constexpr DWORD kSectionRva = kSectionAlignment;
constexpr size_t kDataAlignment = 8;
constexpr ULONGLONG kImageBase = 0x180000000ULL;

// Rounds up to a multiple: 13 to 8 gives 20 / 8 * 8 = 16, while 16 and 0 stay as they are.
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
    // A text sorts before an id, as a directory lists its named entries first and NamedCount gives
    // only their number, not their places.
    if (aIsText != bIsText)
        return aIsText ? -1 : 1;
    if (!aIsText)
        return a.id < b.id ? -1 : (a.id > b.id ? 1 : 0);
    // A shorter text comes before a longer one that starts with it.
    return a.text.compare(b.text);
}

ResourceName StoredName(const ResourceName& name)
{
    if (name.text.empty())
        return name;
    std::wstring upper(name.text.size(), L'\0');
    const int nUnits = static_cast<int>(name.text.size());
    if (LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, name.text.data(), nUnits, upper.data(), nUnits) != nUnits)
        upper = name.text;
    return ResourceName::Text(upper);
}

struct LanguageNode {
    WORD language;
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
    size_t nSectionBytes = 0;  // unaligned
    std::vector<size_t> dataAt;  // by entry
    bool bDuplicates = false;
    DWORD nFileAlignment = kFileAlignment;  // also the headers' bytes
};

size_t DirectoryBytes(size_t nEntries)
{
    return sizeof(IMAGE_RESOURCE_DIRECTORY) + nEntries * sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY);
}

size_t StringBytes(const ResourceName& name)
{
    return name.text.empty() ? 0 : sizeof(WORD) + name.text.size() * sizeof(wchar_t);
}

Layout PlanLayout(const std::vector<ResourceEntry>& givenEntries, DWORD nFileAlignment)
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
    layout.nStringsAt = nAt + entries.size() * sizeof(IMAGE_RESOURCE_DATA_ENTRY);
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

// One unit of headers plus the rounded section: a section of 112 bytes makes a file of 8192 bytes
// at alignment 0x1000 and of 1024 at 0x200.
size_t ImageBytesOf(const Layout& layout)
{
    return layout.nFileAlignment + AlignUp(layout.nSectionBytes, layout.nFileAlignment);
}

template <typename T>
void Put(std::vector<unsigned char>* pImage, size_t nAt, const T& value)
{
    std::memcpy(pImage->data() + nAt, &value, sizeof(value));
}

void WriteHeaders(const Layout& layout, std::vector<unsigned char>* pImage)
{
    IMAGE_DOS_HEADER dos{};
    dos.e_magic = IMAGE_DOS_SIGNATURE;
    dos.e_lfanew = sizeof(IMAGE_DOS_HEADER);
    Put(pImage, 0, dos);

    const DWORD nRawBytes = static_cast<DWORD>(AlignUp(layout.nSectionBytes, layout.nFileAlignment));
    IMAGE_NT_HEADERS64 nt{};
    nt.Signature = IMAGE_NT_SIGNATURE;
    nt.FileHeader.Machine = IMAGE_FILE_MACHINE_AMD64;
    nt.FileHeader.NumberOfSections = 1;
    nt.FileHeader.TimeDateStamp = 0;  // the same inputs give the same bytes
    nt.FileHeader.SizeOfOptionalHeader = sizeof(IMAGE_OPTIONAL_HEADER64);
    nt.FileHeader.Characteristics = IMAGE_FILE_EXECUTABLE_IMAGE | IMAGE_FILE_LINE_NUMS_STRIPPED |
                                    IMAGE_FILE_LARGE_ADDRESS_AWARE | IMAGE_FILE_DEBUG_STRIPPED | IMAGE_FILE_DLL;
    IMAGE_OPTIONAL_HEADER64& optional = nt.OptionalHeader;
    optional.Magic = IMAGE_NT_OPTIONAL_HDR64_MAGIC;
    optional.SizeOfInitializedData = nRawBytes;
    optional.AddressOfEntryPoint = 0;  // no code: nothing runs when it is loaded
    optional.ImageBase = kImageBase;
    optional.SectionAlignment = kSectionAlignment;
    optional.FileAlignment = layout.nFileAlignment;
    optional.MajorOperatingSystemVersion = 6;
    optional.MajorSubsystemVersion = 6;
    optional.SizeOfImage = static_cast<DWORD>(kSectionRva + AlignUp(layout.nSectionBytes, kSectionAlignment));
    optional.SizeOfHeaders = layout.nFileAlignment;
    optional.Subsystem = IMAGE_SUBSYSTEM_WINDOWS_GUI;
    // Without relocations the loader may still place it anywhere: it holds
    // no address that would need fixing.
    optional.DllCharacteristics = IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA | IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE |
                                  IMAGE_DLLCHARACTERISTICS_NX_COMPAT;
    optional.SizeOfStackReserve = 0x100000;
    optional.SizeOfStackCommit = 0x1000;
    optional.SizeOfHeapReserve = 0x100000;
    optional.SizeOfHeapCommit = 0x1000;
    optional.NumberOfRvaAndSizes = IMAGE_NUMBEROF_DIRECTORY_ENTRIES;
    optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE].VirtualAddress = kSectionRva;
    optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE].Size = static_cast<DWORD>(layout.nSectionBytes);
    Put(pImage, dos.e_lfanew, nt);

    IMAGE_SECTION_HEADER section{};
    std::memcpy(section.Name, ".rsrc", 5);
    section.Misc.VirtualSize = static_cast<DWORD>(layout.nSectionBytes);
    section.VirtualAddress = kSectionRva;
    section.SizeOfRawData = nRawBytes;
    section.PointerToRawData = layout.nFileAlignment;
    section.Characteristics = IMAGE_SCN_CNT_INITIALIZED_DATA | IMAGE_SCN_MEM_READ;
    Put(pImage, dos.e_lfanew + sizeof(nt), section);
}

// Writes the resource tree; nodes, data entries and strings are placed in
// the order PlanLayout counted them.
class TreeWriter {
public:
    // The layout and the entries are held by reference and must outlive the writer. The entries
    // must be in the layout's order, since nEntry picks their sizes.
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
                    const size_t nDataEntryAt = m_layout.nDataEntriesAt + nDataEntry++ * sizeof(IMAGE_RESOURCE_DATA_ENTRY);
                    PutEntry(nNameAt, l, ResourceName::Id(language.language), nDataEntryAt, false);
                    IMAGE_RESOURCE_DATA_ENTRY data{};
                    data.OffsetToData = static_cast<DWORD>(kSectionRva + m_layout.dataAt[language.nEntry]);
                    data.Size = static_cast<DWORD>(m_entries[language.nEntry].nBytes);
                    Put(m_pImage, m_layout.nFileAlignment + nDataEntryAt, data);
                }
                nNameAt += DirectoryBytes(name.languages.size());
            }
            nTypeAt += DirectoryBytes(type.names.size());
        }
    }

private:
    // nameOf returns a pointer to the name, so one function serves both type and name nodes
    // without copying texts.
    template <typename Nodes, typename NameOf>
    static size_t NamedCount(const Nodes& nodes, NameOf nameOf)
    {
        return static_cast<size_t>(
            std::count_if(nodes.begin(), nodes.end(), [&](const auto& node) { return !nameOf(node)->text.empty(); }));
    }

    void PutDirectory(size_t nAt, size_t nEntries, size_t nNamed)
    {
        IMAGE_RESOURCE_DIRECTORY directory{};
        directory.NumberOfNamedEntries = static_cast<WORD>(nNamed);
        directory.NumberOfIdEntries = static_cast<WORD>(nEntries - nNamed);
        Put(m_pImage, m_layout.nFileAlignment + nAt, directory);
    }

    void PutEntry(size_t nDirectoryAt, size_t nIndex, const ResourceName& name, size_t nTargetAt, bool bDirectory)
    {
        DWORD nName = name.id;
        if (!name.text.empty()) {
            nName = IMAGE_RESOURCE_NAME_IS_STRING | static_cast<DWORD>(m_nStringAt);
            Put(m_pImage, m_layout.nFileAlignment + m_nStringAt, static_cast<WORD>(name.text.size()));
            std::memcpy(m_pImage->data() + m_layout.nFileAlignment + m_nStringAt + sizeof(WORD), name.text.data(),
                        name.text.size() * sizeof(wchar_t));
            m_nStringAt += StringBytes(name);
        }
        const DWORD nTarget = static_cast<DWORD>(nTargetAt) | (bDirectory ? IMAGE_RESOURCE_DATA_IS_DIRECTORY : 0);
        const size_t nEntryAt = nDirectoryAt + sizeof(IMAGE_RESOURCE_DIRECTORY) + nIndex * sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY);
        Put(m_pImage, m_layout.nFileAlignment + nEntryAt, nName);
        Put(m_pImage, m_layout.nFileAlignment + nEntryAt + sizeof(DWORD), nTarget);
    }

    const Layout& m_layout;
    const std::vector<ResourceEntry>& m_entries;
    std::vector<unsigned char>* m_pImage;
    // Where the next string goes; starts at nStringsAt and grows by StringBytes for each text
    // written.
    size_t m_nStringAt;
};

}  // namespace

// Plans with the default alignment, so the result does not fit an image laid out with another. An
// entry above kMaxImageBytes counts as kMaxImageBytes + 1, and the sum is then no exact size.
size_t ResourceImageBytes(const std::vector<ResourceEntry>& entries)
{
    const Layout layout = PlanLayout(entries, kFileAlignment);
    return layout.bDuplicates ? 0 : ImageBytesOf(layout);
}

bool LayOutResourceImage(const std::vector<ResourceEntry>& entries, std::vector<unsigned char>* pImage,
                         std::vector<size_t>* pDataOffsets, DWORD nFileAlignment)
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
    const size_t nChecksumAt = sizeof(IMAGE_DOS_HEADER) + offsetof(IMAGE_NT_HEADERS64, OptionalHeader.CheckSum);
    Put(pImage, nChecksumAt, DWORD{0});
    unsigned long long nSum = 0;
    for (size_t i = 0; i + 1 < image.size(); i += 2) {
        nSum += image[i] | (image[i + 1] << 8);
        nSum = (nSum & 0xFFFF) + (nSum >> 16);
    }
    if (image.size() % 2 != 0)
        nSum += image.back();
    nSum = (nSum & 0xFFFF) + (nSum >> 16);
    nSum = (nSum & 0xFFFF) + (nSum >> 16);
    Put(pImage, nChecksumAt, static_cast<DWORD>(nSum + image.size()));
}

}  // namespace picture_library

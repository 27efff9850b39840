// The resource-only module the builder writes, read by the system's loader:
// every resource found by type, name and language with its exact bytes, the
// directories in the order the loader's binary search needs, and the same
// bytes for the same resources whatever order they come in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/paths.h"
#include "tests/tools/resource_images.h"
#include "pictures/library_format.h"
#include "tools/picture_library/pe_writer/resource_image.h"
#include "tools/picture_library/reader/library_reader.h"

namespace {

using picture_library::ResourceEntry;
using picture_library::ResourceName;
using test_tools::ImageOf;
using test_tools::Resource;

Resource Make(ResourceName type, ResourceName name, WORD language, std::string bytes)
{
    const size_t nBytes = bytes.size();
    return Resource{ResourceEntry{std::move(type), std::move(name), language, nBytes}, std::move(bytes)};
}

const wchar_t* NameArgument(const ResourceName& name)
{
    return name.text.empty() ? MAKEINTRESOURCEW(name.id) : name.text.c_str();
}

std::wstring Describe(const ResourceName& name)
{
    return name.text.empty() ? L"#" + std::to_wstring(name.id) : name.text;
}

BOOL CALLBACK CollectType(HMODULE, LPWSTR pszType, LONG_PTR lParam)
{
    auto* pTypes = reinterpret_cast<std::vector<std::wstring>*>(lParam);
    pTypes->push_back(IS_INTRESOURCE(pszType) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(pszType))
                                              : std::wstring(pszType));
    return TRUE;
}

// The rows' resource trees. Type names are mixed in case and given out of
// order; "b" and "B2" only sort right when compared without case.
std::vector<std::vector<Resource>> Trees()
{
    const ResourceName gif = ResourceName::Text(L"GIF");
    return {
        // a picture library's shape: two named types, then an id type
        {Make(ResourceName::Text(L"DAT"), ResourceName::Id(5000), 0, std::string("A\0B\0\0\0", 6)),
         Make(gif, ResourceName::Id(100), 0, "first"), Make(gif, ResourceName::Id(101), 0, "second!"),
         Make(ResourceName::Id(16), ResourceName::Id(1), 0, "version")},
        // names before ids at every level, names without regard to case
        {Make(ResourceName::Id(10), ResourceName::Id(3), 0, "id type"),
         Make(ResourceName::Text(L"b"), ResourceName::Text(L"zed"), 0, "b/zed"),
         Make(ResourceName::Text(L"B2"), ResourceName::Id(7), 0, "B2/7"),
         Make(ResourceName::Text(L"a"), ResourceName::Id(65535), 0, "a/65535"),
         Make(ResourceName::Text(L"a"), ResourceName::Text(L"Alpha"), 0, "a/Alpha"),
         Make(ResourceName::Text(L"a"), ResourceName::Id(1), 0, "a/1"),
         Make(ResourceName::Id(3), ResourceName::Id(2), 0, "type 3")},
        // languages ascending under one name; empty and odd-sized data
        {Make(gif, ResourceName::Id(100), 0x0804, "zh-CN"), Make(gif, ResourceName::Id(100), 0, ""),
         Make(gif, ResourceName::Id(100), 0x0409, "e"), Make(gif, ResourceName::Id(102), 0, "odd")},
    };
}

TEST(ResourceImage, TheLoaderFindsEveryResourceWithItsBytes)
{
    // columns of the table: a tree's resources; expected enumeration order of its types
    const std::vector<std::vector<std::wstring>> typeOrders = {
        {L"DAT", L"GIF", L"#16"},
        {L"A", L"B", L"B2", L"#3", L"#10"},
        {L"GIF"},
    };
    const std::vector<std::vector<Resource>> trees = Trees();
    for (size_t row = 0; row < trees.size(); ++row) {
        SCOPED_TRACE(row);
        test_support::ScratchFolder scratch;
        const std::wstring path = scratch.Path() + L"\\resources.dll";
        const std::vector<unsigned char> image = ImageOf(trees[row]);
        ASSERT_FALSE(image.empty());
        ASSERT_TRUE(test_support::WriteFileBytes(path, std::string(image.begin(), image.end())));

        HMODULE hModule =
            LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(hModule, nullptr) << GetLastError();
        for (const Resource& resource : trees[row]) {
            const ResourceEntry& entry = resource.entry;
            HRSRC hInfo = FindResourceExW(hModule, NameArgument(entry.type), NameArgument(entry.name), entry.language);
            ASSERT_NE(hInfo, nullptr) << ::testing::PrintToString(Describe(entry.type) + L"/" + Describe(entry.name))
                                      << " language " << entry.language;
            const DWORD nBytes = SizeofResource(hModule, hInfo);
            const char* pData = static_cast<const char*>(LockResource(LoadResource(hModule, hInfo)));
            ASSERT_NE(pData, nullptr);
            EXPECT_EQ(std::string(pData, nBytes), resource.bytes);
            EXPECT_EQ(reinterpret_cast<ULONG_PTR>(pData) % 8, 0u) << "data aligned";
        }
        // Types found by name in any case, as the loader upper-cases them.
        std::vector<std::wstring> types;
        EnumResourceTypesW(hModule, CollectType, reinterpret_cast<LONG_PTR>(&types));
        for (std::wstring& type : types)
            CharUpperW(type.data());
        EXPECT_EQ(types, typeOrders[row]);
        FreeLibrary(hModule);
    }
}

TEST(ResourceImage, SameResourcesGiveTheSameBytesInAnyOrder)
{
    for (std::vector<Resource> tree : Trees()) {
        const std::vector<unsigned char> image = ImageOf(tree);
        std::reverse(tree.begin(), tree.end());
        EXPECT_EQ(ImageOf(tree), image);
        EXPECT_FALSE(image.empty());
    }
}

// The header fields a loader checks, at their fixed places.
TEST(ResourceImage, HeadersDescribeAResourceOnlyDll)
{
    const std::vector<unsigned char> image = ImageOf(Trees()[0]);
    ASSERT_GE(image.size(), 0x1000u);
    IMAGE_DOS_HEADER dos;
    std::memcpy(&dos, image.data(), sizeof(dos));
    ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
    IMAGE_NT_HEADERS64 nt;
    std::memcpy(&nt, image.data() + dos.e_lfanew, sizeof(nt));
    EXPECT_EQ(nt.Signature, static_cast<DWORD>(IMAGE_NT_SIGNATURE));
    EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
    EXPECT_EQ(nt.FileHeader.NumberOfSections, 1);
    EXPECT_EQ(nt.FileHeader.TimeDateStamp, 0u);
    EXPECT_NE(nt.FileHeader.Characteristics & IMAGE_FILE_DLL, 0);
    EXPECT_EQ(nt.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);
    EXPECT_EQ(nt.OptionalHeader.AddressOfEntryPoint, 0u);
    EXPECT_EQ(nt.OptionalHeader.SectionAlignment, 0x1000u);
    // Page-aligned in the file as in memory: the loader maps the pages.
    EXPECT_EQ(nt.OptionalHeader.FileAlignment, 0x1000u);
    EXPECT_EQ(nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].Size, 0u);
    EXPECT_EQ(nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC].Size, 0u);
    IMAGE_SECTION_HEADER section;
    std::memcpy(&section, image.data() + dos.e_lfanew + sizeof(nt), sizeof(section));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(section.Name), 5), ".rsrc");
    EXPECT_EQ(nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE].VirtualAddress, section.VirtualAddress);
    // The resource directory covers the whole section, no more: a loader
    // takes its size as the resources' extent.
    EXPECT_EQ(nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE].Size, section.Misc.VirtualSize);
    EXPECT_EQ((section.Misc.VirtualSize + 0xFFF) / 0x1000 * 0x1000, section.SizeOfRawData);
    EXPECT_EQ(nt.OptionalHeader.SizeOfImage,
              (section.VirtualAddress + section.Misc.VirtualSize + 0xFFF) / 0x1000 * 0x1000);
    EXPECT_EQ(section.PointerToRawData + section.SizeOfRawData, image.size());
    EXPECT_EQ(section.PointerToRawData, section.VirtualAddress);
    EXPECT_EQ(section.SizeOfRawData % 0x1000, 0u);
}

TEST(ResourceImage, RefusesDuplicatesAndImagesPastTheBound)
{
    struct Case {
        const char* name;
        std::vector<ResourceEntry> entries;
    };
    const ResourceName gif = ResourceName::Text(L"GIF");
    const size_t kHalf = picture_library::kMaxImageBytes / 2;
    // columns: name, entries
    const Case cases[] = {
        {"same type, name and language", {{gif, ResourceName::Id(100), 0, 4}, {gif, ResourceName::Id(100), 0, 8}}},
        {"names equal but for case",
         {{ResourceName::Text(L"gif"), ResourceName::Id(100), 0, 4}, {gif, ResourceName::Id(100), 0, 4}}},
        {"past the bound", {{gif, ResourceName::Id(100), 0, kHalf}, {gif, ResourceName::Id(101), 0, kHalf}}},
        {"one resource past the bound", {{gif, ResourceName::Id(100), 0, ~size_t{0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> image;
        std::vector<size_t> offsets;
        EXPECT_FALSE(picture_library::LayOutResourceImage(c.entries, &image, &offsets));
        EXPECT_TRUE(image.empty()) << "nothing allocated";
    }
}

}  // namespace

namespace {

// The tool reads a library's index by the plug-in's own rule: units up to
// the first zero, and never more than the bound, however long the resource.
TEST(ResourceImage, TheToolReadsTheIndexAsThePluginCopiesIt)
{
    const auto Units = [](size_t n, std::uint16_t first) {
        std::string bytes;
        for (size_t i = 0; i < n; ++i) {
            const auto unit = static_cast<std::uint16_t>(first + i % 60000);
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        return bytes;
    };
    // the index resource's bytes, the units the tool lists
    struct Case {
        const char* what;
        std::string bytes;
        size_t nListed;
    };
    const Case cases[] = {
        {"ended by a zero unit, bytes after it", Units(3, 0x4E00) + std::string(2, '\0') + Units(5, 0x5000), 3},
        {"no zero unit, an odd last byte", Units(4, 0x4E00) + "x", 4},
        {"no zero unit, past the bound", Units(70000, 0x100), pictures::kMaxCharIndexUnits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<unsigned char> image = ImageOf(
            {{{ResourceName::Text(pictures::kCharIndexType), ResourceName::Id(IDR_CHAR_INDEX), 0, c.bytes.size()},
              c.bytes}});
        ASSERT_FALSE(image.empty());
        test_support::ScratchFolder scratch;
        const std::wstring path = scratch.Path() + L"/index.dll";
        ASSERT_TRUE(test_support::WriteFileBytes(path, std::string(image.begin(), image.end())));
        picture_library::LibraryReader reader;
        ASSERT_TRUE(reader.Open(path).ok);
        ASSERT_EQ(reader.Index().size(), c.nListed);
        EXPECT_EQ(reader.Index().front(), c.bytes[0] | (c.bytes[1] << 8));
    }
}

}  // namespace

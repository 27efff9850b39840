// A library's resource tree walked within its section: a small tree of two
// types written as a linker writes one, then changed one field a row. The
// section ends at a no-access page, so a read past it is caught.

#include "pictures/resource_tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/pictures/guarded_bytes.h"

namespace {

using pictures::ResourceTree;
using pictures::TreeEntryState;
using pictures_test::GuardedBytes;

constexpr std::uint32_t kSectionRva = 0x3000;
constexpr std::uint32_t kDirectoryAt = 0x10;  // the tree does not start the section
constexpr std::uint32_t kHighBit = 0x80000000u;

void Put(std::string& bytes, size_t at, std::uint32_t value, size_t nBytes)
{
    for (size_t i = 0; i < nBytes; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Offsets in the tree, from its root (kDirectoryAt in the section).
constexpr size_t kRoot = 0x00;         // 1 named type ("DAT"), 1 type by id (10)
constexpr size_t kDatIds = 0x20;       // ids 3 and 5000
constexpr size_t kTenIds = 0x40;       // id 7
constexpr size_t kLang3 = 0x58;        // one language each
constexpr size_t kLang5000 = 0x70;
constexpr size_t kLang7 = 0x88;
constexpr size_t kData3 = 0xA0;
constexpr size_t kData5000 = 0xB0;
constexpr size_t kData7 = 0xC0;
constexpr size_t kDatName = 0xD0;
constexpr size_t kTreeBytes = 0xE0;
// The data, after the tree: 5 bytes for 3, 9 for 5000, 2 for 7.
constexpr size_t kDataAt = kDirectoryAt + kTreeBytes;
constexpr size_t kSectionBytes = kDataAt + 5 + 9 + 2;

struct Tree {
    std::string bytes;
    void Directory(size_t at, unsigned nNamed, unsigned nIds)
    {
        Put(bytes, kDirectoryAt + at + 12, nNamed, 2);
        Put(bytes, kDirectoryAt + at + 14, nIds, 2);
    }
    void Entry(size_t at, unsigned nEntry, std::uint32_t nName, std::uint32_t nTarget)
    {
        Put(bytes, kDirectoryAt + at + 16 + 8 * nEntry, nName, 4);
        Put(bytes, kDirectoryAt + at + 16 + 8 * nEntry + 4, nTarget, 4);
    }
    void Data(size_t at, std::uint32_t nRva, std::uint32_t nBytes)
    {
        Put(bytes, kDirectoryAt + at, nRva, 4);
        Put(bytes, kDirectoryAt + at + 4, nBytes, 4);
    }
    size_t Field(size_t at) const { return kDirectoryAt + at; }
};

Tree Written()
{
    Tree tree;
    tree.bytes.assign(kSectionBytes, '\0');
    tree.Directory(kRoot, 1, 1);
    tree.Entry(kRoot, 0, kHighBit | kDatName, kHighBit | kDatIds);
    tree.Entry(kRoot, 1, 10, kHighBit | kTenIds);
    tree.Directory(kDatIds, 0, 2);
    tree.Entry(kDatIds, 0, 3, kHighBit | kLang3);
    tree.Entry(kDatIds, 1, 5000, kHighBit | kLang5000);
    tree.Directory(kTenIds, 0, 1);
    tree.Entry(kTenIds, 0, 7, kHighBit | kLang7);
    tree.Directory(kLang3, 0, 1);
    tree.Entry(kLang3, 0, 0x0804, kData3);
    tree.Directory(kLang5000, 0, 1);
    tree.Entry(kLang5000, 0, 0x0409, kData5000);
    tree.Directory(kLang7, 0, 1);
    tree.Entry(kLang7, 0, 0x0409, kData7);
    tree.Data(kData3, kSectionRva + kDataAt, 5);
    tree.Data(kData5000, kSectionRva + kDataAt + 5, 9);
    tree.Data(kData7, kSectionRva + kDataAt + 14, 2);
    Put(tree.bytes, tree.Field(kDatName), 3, 2);
    tree.bytes.replace(tree.Field(kDatName) + 2, 6, std::string("D\0A\0T\0", 6));
    tree.bytes.replace(kDataAt, 16, "three5000-byteSE");
    return tree;
}

template <typename Change>
Tree Changed(Change change)
{
    Tree tree = Written();
    change(tree);
    return tree;
}

const char* Name(TreeEntryState state)
{
    switch (state) {
    case TreeEntryState::Found:
        return "found";
    case TreeEntryState::Missing:
        return "missing";
    case TreeEntryState::Damaged:
        return "damaged";
    }
    return "?";
}

const wchar_t* TypeId(std::uintptr_t nId)
{
    return reinterpret_cast<const wchar_t*>(nId);
}

TEST(ResourceTree, EachEntryIsFoundWhereItsDataLies)
{
    const Tree tree = Written();
    const GuardedBytes section(tree.bytes.data(), tree.bytes.size());
    const ResourceTree walk(section.Data(), section.Size(), kSectionRva, kDirectoryAt);
    struct Case {
        const wchar_t* pszType;
        std::uint16_t nId;
        TreeEntryState state;
        const char* data;  // what the entry's bytes hold when found
    };
    // columns: type, id, what the walk finds, the data
    const Case cases[] = {
        {L"DAT", 3, TreeEntryState::Found, "three"},
        {L"dat", 5000, TreeEntryState::Found, "5000-byte"},
        {TypeId(10), 7, TreeEntryState::Found, "SE"},
        {L"DAT", 4, TreeEntryState::Missing, ""},
        {L"DA", 3, TreeEntryState::Missing, ""},
        {L"DATA", 3, TreeEntryState::Missing, ""},
        {L"GIF", 3, TreeEntryState::Missing, ""},
        {TypeId(10), 3, TreeEntryState::Missing, ""},
        {TypeId(11), 7, TreeEntryState::Missing, ""},
    };
    for (const Case& c : cases) {
        const pictures::TreeEntry entry = walk.Find(c.pszType, c.nId);
        EXPECT_STREQ(Name(entry.state), Name(c.state)) << c.nId;
        const std::string data(reinterpret_cast<const char*>(section.Data()) + entry.nAt, entry.nBytes);
        EXPECT_EQ(entry.state == TreeEntryState::Found ? data : "", c.data) << c.nId;
    }
}

TEST(ResourceTree, EveryOffsetSizeAndCountStaysInTheSection)
{
    struct Case {
        const char* name;
        Tree tree;
        TreeEntryState state;  // of DAT 5000
    };
    const std::uint32_t kEnd = kSectionRva + kSectionBytes;
    // columns: name, the tree, what the walk finds of DAT 5000
    const Case cases[] = {
        {"as_written", Written(), TreeEntryState::Found},
        {"data_to_the_section_end", Changed([&](Tree& t) { t.Data(kData5000, kEnd - 9, 9); }), TreeEntryState::Found},
        {"data_one_byte_past_the_end", Changed([&](Tree& t) { t.Data(kData5000, kEnd - 8, 9); }),
         TreeEntryState::Damaged},
        // The section's end is the end of what both its raw data and its
        // virtual extent hold (LocateResourceSection): one byte there is outside.
        {"data_of_one_byte_at_the_section_end", Changed([&](Tree& t) { t.Data(kData5000, kEnd, 1); }),
         TreeEntryState::Damaged},
        {"data_at_the_section_end_empty", Changed([&](Tree& t) { t.Data(kData5000, kEnd, 0); }),
         TreeEntryState::Found},
        {"data_past_the_section_end_empty", Changed([&](Tree& t) { t.Data(kData5000, kEnd + 1, 0); }),
         TreeEntryState::Damaged},
        {"data_before_the_section", Changed([&](Tree& t) { t.Data(kData5000, kSectionRva - 1, 9); }),
         TreeEntryState::Damaged},
        {"data_size_ffffffff", Changed([&](Tree& t) { t.Data(kData5000, kSectionRva + kDataAt, 0xFFFFFFFF); }),
         TreeEntryState::Damaged},
        {"data_rva_wrapping", Changed([&](Tree& t) { t.Data(kData5000, 0xFFFFFFF0u, 0x20); }),
         TreeEntryState::Damaged},
        {"data_entry_raised_by_7f000000",
         Changed([&](Tree& t) { t.Entry(kLang5000, 0, 0x0409, kData5000 + 0x7F000000); }), TreeEntryState::Damaged},
        {"data_entry_cut_by_the_section_end",
         Changed([&](Tree& t) { t.Entry(kLang5000, 0, 0x0409, kSectionBytes - kDirectoryAt - 15); }),
         TreeEntryState::Damaged},
        {"no_language", Changed([&](Tree& t) { t.Directory(kLang5000, 0, 0); }), TreeEntryState::Missing},
        {"id_a_data_entry", Changed([&](Tree& t) { t.Entry(kDatIds, 1, 5000, kData5000); }), TreeEntryState::Damaged},
        {"id_directory_past_the_end", Changed([&](Tree& t) { t.Entry(kDatIds, 1, 5000, kHighBit | 0x7FFFFFF0); }),
         TreeEntryState::Damaged},
        {"id_directory_cut_by_the_end",
         Changed([&](Tree& t) { t.Entry(kDatIds, 1, 5000, kHighBit | (kSectionBytes - kDirectoryAt - 8)); }),
         TreeEntryState::Damaged},
        {"ids_counted_past_the_end", Changed([&](Tree& t) { t.Directory(kDatIds, 0, 0xFFFF); }),
         TreeEntryState::Damaged},
        {"ids_unsorted", Changed([&](Tree& t) {
             t.Entry(kDatIds, 0, 5000, kHighBit | kLang5000);
             t.Entry(kDatIds, 1, 3, kHighBit | kLang3);
         }),
         TreeEntryState::Missing},
        {"type_a_data_entry", Changed([&](Tree& t) { t.Entry(kRoot, 0, kHighBit | kDatName, kData5000); }),
         TreeEntryState::Damaged},
        {"types_named_counted_past_the_end", Changed([&](Tree& t) { t.Directory(kRoot, 0xFFFF, 1); }),
         TreeEntryState::Damaged},
        {"type_name_past_the_end",
         Changed([&](Tree& t) { t.Entry(kRoot, 0, kHighBit | 0x7FFFFF00, kHighBit | kDatIds); }),
         TreeEntryState::Damaged},
        {"type_name_longer_than_the_section",
         Changed([&](Tree& t) { Put(t.bytes, t.Field(kDatName), 0xFFFF, 2); }), TreeEntryState::Damaged},
        {"named_type_without_its_bit", Changed([&](Tree& t) { t.Entry(kRoot, 0, kDatName, kHighBit | kDatIds); }),
         TreeEntryState::Damaged},
        {"no_types", Changed([&](Tree& t) { t.Directory(kRoot, 0, 0); }), TreeEntryState::Missing},
        // A loop back to the root ends at the language level, which holds no leaf.
        {"language_pointing_back_at_the_root", Changed([&](Tree& t) { t.Entry(kLang5000, 0, 0x0409, kHighBit | kRoot); }),
         TreeEntryState::Damaged},
    };
    for (const Case& c : cases) {
        const GuardedBytes section(c.tree.bytes.data(), c.tree.bytes.size());
        const ResourceTree walk(section.Data(), section.Size(), kSectionRva, kDirectoryAt);
        const pictures::TreeEntry entry = walk.Find(L"DAT", 5000);
        EXPECT_STREQ(Name(entry.state), Name(c.state)) << c.name;
        EXPECT_EQ(c.tree.bytes.size(), kSectionBytes) << c.name;
        if (entry.state == TreeEntryState::Found) {
            EXPECT_LE(entry.nAt + entry.nBytes, section.Size()) << c.name;
        }
    }
}

TEST(ResourceTree, ARootPastTheSectionHoldsNothing)
{
    const Tree tree = Written();
    const GuardedBytes section(tree.bytes.data(), tree.bytes.size());
    for (const std::uint32_t nAt : {std::uint32_t{kSectionBytes}, std::uint32_t{kSectionBytes - 15}, 0xFFFFFFF8u}) {
        const ResourceTree walk(section.Data(), section.Size(), kSectionRva, nAt);
        EXPECT_STREQ(Name(walk.Find(L"DAT", 3).state), "damaged") << nAt;
    }
}

// Every cut of the section short of its end: the walk reads nothing past
// the bytes it is given, and finds DAT 5000 only while its data is there.
TEST(ResourceTree, EveryCutOffSectionIsWalkedWithinIt)
{
    const Tree tree = Written();
    for (size_t n = 0; n <= tree.bytes.size(); ++n) {
        const GuardedBytes section(tree.bytes.data(), n);
        const ResourceTree walk(section.Data(), section.Size(), kSectionRva, kDirectoryAt);
        const bool bWhole = n >= kDataAt + 5 + 9;
        EXPECT_STREQ(Name(walk.Find(L"DAT", 5000).state), bWhole ? "found" : "damaged") << "cut to " << n;
    }
}

}  // namespace

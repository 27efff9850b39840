// The header check that a picture library passes before the platform's
// loader sees it: a small PE32+ library's headers, changed one field a row.

#include "pictures/library_headers.h"

#include <gtest/gtest.h>

#include "pictures/resource_tree.h"

#include <cstdint>
#include <string>

#include "tests/pictures/guarded_bytes.h"

namespace {

using pictures::CheckLibraryHeaders;
using pictures::LibraryHeaders;
using pictures_test::GuardedBytes;

constexpr size_t kPeAt = 0x80;
constexpr size_t kFileHeaderAt = kPeAt + 4;
constexpr size_t kOptionalAt = kFileHeaderAt + 20;
constexpr size_t kOptionalBytes = 240;  // PE32+ with 16 data directories
constexpr size_t kSectionAt = kOptionalAt + kOptionalBytes;
constexpr size_t kFileBytes = 0x600;

void Put(std::string& bytes, size_t at, std::uint32_t value, size_t nBytes)
{
    for (size_t i = 0; i < nBytes; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// The headers as a linker writes them for a resource-only DLL: one section
// of 0x200 bytes at 0x400, headers of 0x400 bytes, file alignment 0x200.
std::string Library()
{
    std::string bytes(kFileBytes, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    Put(bytes, 0x3C, kPeAt, 4);
    bytes.replace(kPeAt, 4, std::string("PE\0\0", 4));
    Put(bytes, kFileHeaderAt, 0x8664, 2);          // machine
    Put(bytes, kFileHeaderAt + 2, 1, 2);           // sections
    Put(bytes, kFileHeaderAt + 16, kOptionalBytes, 2);
    Put(bytes, kFileHeaderAt + 18, 0x2022, 2);     // a DLL, executable, large-address aware
    Put(bytes, kOptionalAt, 0x20B, 2);             // PE32+
    Put(bytes, kOptionalAt + 32, 0x1000, 4);       // section alignment
    Put(bytes, kOptionalAt + 36, 0x200, 4);        // file alignment
    Put(bytes, kOptionalAt + 56, 0x2000, 4);       // image size
    Put(bytes, kOptionalAt + 60, 0x400, 4);        // headers size
    Put(bytes, kOptionalAt + 108, 16, 4);          // data directories
    bytes.replace(kSectionAt, 5, ".rsrc");
    Put(bytes, kSectionAt + 8, 0x200, 4);          // virtual size
    Put(bytes, kSectionAt + 12, 0x1000, 4);        // virtual address
    Put(bytes, kSectionAt + 16, 0x200, 4);         // raw size
    Put(bytes, kSectionAt + 20, 0x400, 4);         // raw data at
    return bytes;
}

std::string With(size_t at, std::uint32_t value, size_t nBytes)
{
    std::string bytes = Library();
    Put(bytes, at, value, nBytes);
    return bytes;
}

const char* Name(LibraryHeaders headers)
{
    switch (headers) {
    case LibraryHeaders::Fit:
        return "fit";
    case LibraryHeaders::NotMz:
        return "not MZ";
    case LibraryHeaders::NotPe:
        return "not PE";
    case LibraryHeaders::OptionalHeader:
        return "optional header";
    case LibraryHeaders::Sections:
        return "sections";
    case LibraryHeaders::Alignment:
        return "alignment";
    case LibraryHeaders::SectionPastFile:
        return "section past the file";
    }
    return "?";
}

TEST(LibraryHeaders, EachFieldTheLoaderNeedsIsChecked)
{
    struct Case {
        const char* name;
        std::string bytes;
        LibraryHeaders expected;
        size_t nFileBytes = kFileBytes;
    };
    // PE32: 16 bytes less of optional header, the section table moved up.
    std::string pe32 = With(kOptionalAt, 0x10B, 2);
    Put(pe32, kFileHeaderAt + 16, kOptionalBytes - 16, 2);
    pe32.replace(kSectionAt - 16, 56, pe32.substr(kSectionAt, 40) + std::string(16, '\0'));
    // columns: name, the file's first bytes, the check's answer, the file's size
    const Case cases[] = {
        {"resource_only_pe32_plus", Library(), LibraryHeaders::Fit},
        {"pe32", pe32, LibraryHeaders::Fit},
        {"section_without_raw_data", With(kSectionAt + 16, 0, 4), LibraryHeaders::Fit},
        {"section_of_3_gib_virtual_size", With(kSectionAt + 8, 0xC0000000u, 4), LibraryHeaders::Fit},
        {"text", std::string("MZ but not a library at all"), LibraryHeaders::NotMz},
        {"no_mz", With(0, 'Z', 1), LibraryHeaders::NotMz},
        {"pe_offset_past_the_file", With(0x3C, 0x7FFFFFF0, 4), LibraryHeaders::NotPe},
        {"pe_offset_wrapping_32_bits", With(0x3C, 0xFFFFFFFF, 4), LibraryHeaders::NotPe},
        {"no_pe_signature", With(kPeAt, 'N', 1), LibraryHeaders::NotPe},
        {"optional_header_size_0", With(kFileHeaderAt + 16, 0, 2), LibraryHeaders::OptionalHeader},
        {"optional_header_size_1", With(kFileHeaderAt + 16, 1, 2), LibraryHeaders::OptionalHeader},
        {"optional_header_short_of_pe32_plus", With(kFileHeaderAt + 16, 111, 2), LibraryHeaders::OptionalHeader},
        {"optional_header_past_the_file", With(kFileHeaderAt + 16, 0xFFFF, 2), LibraryHeaders::OptionalHeader},
        {"optional_header_magic_unknown", With(kOptionalAt, 0x107, 2), LibraryHeaders::OptionalHeader},
        {"no_sections", With(kFileHeaderAt + 2, 0, 2), LibraryHeaders::Sections},
        {"97_sections", With(kFileHeaderAt + 2, 97, 2), LibraryHeaders::Sections},
        {"section_table_past_the_file", With(kFileHeaderAt + 2, 30, 2), LibraryHeaders::Sections},
        {"headers_size_short_of_the_table", With(kOptionalAt + 60, 0x100, 4), LibraryHeaders::Sections},
        {"section_alignment_0", With(kOptionalAt + 32, 0, 4), LibraryHeaders::Alignment},
        {"file_alignment_3", With(kOptionalAt + 36, 3, 4), LibraryHeaders::Alignment},
        {"file_alignment_above_section_alignment", With(kOptionalAt + 36, 0x2000, 4), LibraryHeaders::Alignment},
        {"headers_size_past_the_file", With(kOptionalAt + 60, 0x800, 4), LibraryHeaders::SectionPastFile},
        {"raw_data_past_the_file", With(kSectionAt + 16, 0x400, 4), LibraryHeaders::SectionPastFile},
        {"raw_data_wrapping_32_bits", With(kSectionAt + 20, 0xFFFFFF00u, 4), LibraryHeaders::SectionPastFile},
        {"file_shorter_than_its_section", Library(), LibraryHeaders::SectionPastFile, kFileBytes - 1},
    };
    for (const Case& c : cases) {
        // Only the headers are given, ending at a no-access page: nothing
        // past them may be read.
        const size_t nHead = std::min(c.bytes.size(), kSectionAt + 40);
        const GuardedBytes head(c.bytes.data(), nHead);
        EXPECT_STREQ(Name(CheckLibraryHeaders(head.Data(), head.Size(), c.nFileBytes)), Name(c.expected)) << c.name;
    }
}

TEST(LibraryHeaders, EveryCutOffHeadIsRefused)
{
    const std::string bytes = Library();
    for (size_t n = 0; n < kSectionAt + 40; ++n) {
        const GuardedBytes head(bytes.data(), n);
        EXPECT_NE(CheckLibraryHeaders(head.Data(), head.Size(), kFileBytes), LibraryHeaders::Fit) << "cut to " << n;
    }
}

// Only a section whose data starts on a page of the file can be mapped
// from it; headers that do not fit are no library to map at all.
TEST(LibraryHeaders, SectionsOnPagesAreTold)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool bOnPages;
    };
    std::string paged = With(kOptionalAt + 36, 0x1000, 4);
    Put(paged, kOptionalAt + 60, 0x1000, 4);
    Put(paged, kSectionAt + 20, 0x1000, 4);
    std::string twoSections = paged;
    Put(twoSections, kFileHeaderAt + 2, 2, 2);
    twoSections.replace(kSectionAt + 40, 40, twoSections.substr(kSectionAt, 40));
    std::string secondOffPage = twoSections;
    Put(secondOffPage, kSectionAt + 40 + 20, 0x1200, 4);
    // columns: name, the file's first bytes, whether every section starts on a page
    const Case cases[] = {
        {"raw_data_at_0x400", Library(), false},
        {"raw_data_at_0x1000", paged, true},
        {"two_sections_on_pages", twoSections, true},
        {"second_section_at_0x1200", secondOffPage, false},
        {"no_pe_signature", With(kPeAt, 'N', 1), false},
    };
    for (const Case& c : cases) {
        const GuardedBytes head(c.bytes.data(), std::min(c.bytes.size(), kSectionAt + 80));
        EXPECT_EQ(pictures::SectionsStartOnPages(head.Data(), head.Size()), c.bOnPages) << c.name;
    }
}

// The bound on sections where the whole table lies in the headers: the
// 97th section is refused for itself, not for leaving the head.
TEST(LibraryHeaders, SectionsAreBoundedAt96)
{
    struct Case {
        unsigned nSections;
        LibraryHeaders expected;
    };
    // columns: sections in the table, the check's answer
    const Case cases[] = {{2, LibraryHeaders::Fit}, {96, LibraryHeaders::Fit}, {97, LibraryHeaders::Sections},
                          {98, LibraryHeaders::Sections}};
    for (const Case& c : cases) {
        const size_t nTableEnd = kSectionAt + 40 * c.nSections;
        const size_t nHeaders = (nTableEnd + 0x1FF) & ~size_t{0x1FF};
        std::string bytes = Library();
        bytes.resize(nHeaders + 0x200, '\0');
        Put(bytes, kFileHeaderAt + 2, c.nSections, 2);
        Put(bytes, kOptionalAt + 60, static_cast<std::uint32_t>(nHeaders), 4);
        for (unsigned i = 0; i < c.nSections; ++i) {
            bytes.replace(kSectionAt + 40 * i, 40, bytes.substr(kSectionAt, 40));
            Put(bytes, kSectionAt + 40 * i + 20, static_cast<std::uint32_t>(nHeaders), 4);
        }
        const GuardedBytes head(bytes.data(), nTableEnd);
        EXPECT_STREQ(Name(CheckLibraryHeaders(head.Data(), head.Size(), bytes.size())), Name(c.expected))
            << c.nSections << " sections";
    }
}

// The section that holds the resource directory, and how much of it both
// the file and the mapped image hold: past its raw data the image holds
// zeros that the library never wrote, past its virtual size nothing.
TEST(LibraryHeaders, TheResourceSectionIsWhatFileAndImageBothHold)
{
    constexpr size_t kResourceEntryAt = kOptionalAt + 112 + 2 * 8;
    struct Case {
        const char* name;
        std::string bytes;
        bool bFound;
        std::uint32_t nBytes = 0;
        std::uint32_t nDirectoryAt = 0;
    };
    const auto with = [](std::initializer_list<std::pair<size_t, std::uint32_t>> fields) {
        std::string bytes = With(kResourceEntryAt, 0x1010, 4);
        for (const auto& field : fields)
            Put(bytes, field.first, field.second, 4);
        return bytes;
    };
    // columns: name, the headers, whether a section holds the directory, its proven size, the directory's offset
    const Case cases[] = {
        {"as_linked", with({}), true, 0x200, 0x10},
        {"virtual_size_above_the_raw", with({{kSectionAt + 8, 0x1000}}), true, 0x200, 0x10},
        {"virtual_size_below_the_raw", with({{kSectionAt + 8, 0x180}}), true, 0x180, 0x10},
        {"virtual_size_0", with({{kSectionAt + 8, 0}}), true, 0x200, 0x10},
        {"directory_at_the_section_start", with({{kResourceEntryAt, 0x1000}}), true, 0x200, 0},
        {"directory_at_its_raw_end", with({{kSectionAt + 8, 0x1000}, {kResourceEntryAt, 0x1200}}), false},
        {"directory_at_its_virtual_end", with({{kSectionAt + 8, 0x100}, {kResourceEntryAt, 0x1100}}), false},
        {"directory_before_the_section", with({{kResourceEntryAt, 0xFFF}}), false},
        {"no_resource_directory", with({{kResourceEntryAt, 0}}), false},
        {"two_data_directories", with({{kOptionalAt + 108, 2}}), false},
        {"section_past_the_image", with({{kOptionalAt + 56, 0x11FF}}), false},
        {"section_to_the_image_end", with({{kOptionalAt + 56, 0x1200}}), true, 0x200, 0x10},
        {"headers_unfit", with({{kPeAt, 0}}), false},
    };
    for (const Case& c : cases) {
        const GuardedBytes head(c.bytes.data(), kSectionAt + 40);
        const pictures::ResourceSectionPlace place = pictures::LocateResourceSection(head.Data(), head.Size());
        EXPECT_EQ(place.bFound, c.bFound) << c.name;
        if (!place.bFound || !c.bFound)
            continue;
        EXPECT_EQ(place.nRva, 0x1000u) << c.name;
        EXPECT_EQ(place.nFileAt, 0x400u) << c.name;
        EXPECT_EQ(place.nBytes, c.nBytes) << c.name;
        EXPECT_EQ(place.nDirectoryAt, c.nDirectoryAt) << c.name;
    }
}

}  // namespace

// The PE writer's bytes as the native build makes them, where wchar_t is
// 32-bit and no Win32 structure lays anything out: each header field at
// the offset the format fixes, names in 16-bit units, the checksum by its
// definition, and every resource found again with its bytes by the native
// reader (FileResources), from memory and from a library written to disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pictures/library_format.h"
#include "tests/tools/native/scratch_folder.h"
#include "tests/tools/resource_images.h"
#include "tools/picture_library/reader/file_resources.h"
#include "tools/picture_library/commands/library_builder.h"
#include "tools/picture_library/pe_writer/resource_image.h"
#include "tools/picture_library/support/utf16_text.h"
#include "tools/picture_library/pe_writer/version_resource.h"

namespace {

using picture_library::ResourceEntry;
using picture_library::ResourceName;
using test_tools::ImageOf;
using test_tools::Resource;

std::uint32_t At(const std::vector<unsigned char>& bytes, size_t nAt, size_t nUnits)
{
    std::uint32_t value = 0;
    for (size_t i = nUnits; i-- > 0;)
        value = (value << 8) | bytes.at(nAt + i);
    return value;
}

std::uint64_t At64(const std::vector<unsigned char>& bytes, size_t nAt)
{
    return At(bytes, nAt, 4) | (std::uint64_t{At(bytes, nAt + 4, 4)} << 32);
}

// UTF-16LE of ASCII text.
std::string Utf16Bytes(const std::string& text)
{
    std::string bytes;
    for (char ch : text) {
        bytes += ch;
        bytes += '\0';
    }
    return bytes;
}

// A library's shape: the index, two pictures, the version; the picture
// type given in lower case, as the loader would still find it.
std::vector<Resource> LibraryShape()
{
    return {
        {{ResourceName::Text(L"DAT"), ResourceName::Id(IDR_CHAR_INDEX), 0, 6}, std::string("\x00\x4E\x01\xFF\0\0", 6)},
        {{ResourceName::Text(L"gif"), ResourceName::Id(100), 0, 5}, "first"},
        {{ResourceName::Text(L"gif"), ResourceName::Id(101), 0, 7}, "second!"},
        {{ResourceName::Id(16), ResourceName::Id(1), 0, 7}, "version"},
    };
}

std::string Found(const picture_library::FileResources& resources, std::uint16_t nId, const wchar_t* pszType)
{
    const pictures::ResourceBytes found = resources.Find(nId, pszType);
    if (found.state != pictures::ResourceState::Found)
        return "(" + std::to_string(static_cast<int>(found.state)) + ")";
    return std::string(static_cast<const char*>(found.pData), found.nBytes);
}

// The values the PE32+ format puts at these offsets, for a resource-only
// x86-64 DLL with one section at 0x1000.
TEST(LibraryBytes, HeaderFieldsSitAtTheirOffsets)
{
    const std::vector<unsigned char> image = ImageOf(LibraryShape());
    ASSERT_EQ(image.size(), 0x2000u);
    struct Field {
        const char* name;
        size_t nAt;
        size_t nBytes;
        std::uint32_t value;
    };
    // columns: field, offset, bytes, value
    const Field fields[] = {
        {"DOS signature MZ", 0, 2, 0x5A4D},
        {"e_lfanew", 0x3C, 4, 64},
        {"PE signature", 64, 4, 0x00004550},
        {"machine: x86-64", 68, 2, 0x8664},
        {"one section", 70, 2, 1},
        {"no time stamp", 72, 4, 0},
        {"optional header size", 84, 2, 240},
        {"characteristics: executable, stripped, large addresses, DLL", 86, 2, 0x2226},
        {"PE32+", 88, 2, 0x20B},
        {"initialized data: the section's raw bytes", 88 + 8, 4, 0x1000},
        {"entry point 0", 88 + 16, 4, 0},
        {"section alignment", 88 + 32, 4, 0x1000},
        {"file alignment", 88 + 36, 4, 0x1000},
        {"OS version 6", 88 + 40, 2, 6},
        {"subsystem version 6", 88 + 48, 2, 6},
        {"image size", 88 + 56, 4, 0x2000},
        {"headers size", 88 + 60, 4, 0x1000},
        {"subsystem: GUI", 88 + 68, 2, 2},
        {"DLL characteristics: high entropy, dynamic base, NX", 88 + 70, 2, 0x0160},
        {"16 data directories", 88 + 108, 4, 16},
        {"no imports", 88 + 112 + 8, 8, 0},
        {"resources at the section", 88 + 112 + 16, 4, 0x1000},
        {"no relocations", 88 + 112 + 40, 4, 0},
        {"section raw size", 328 + 16, 4, 0x1000},
        {"section raw data at", 328 + 20, 4, 0x1000},
        {"section address", 328 + 12, 4, 0x1000},
        {"section: initialized data, readable", 328 + 36, 4, 0x40000040},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        EXPECT_EQ(At(image, field.nAt, field.nBytes), field.value);
    }
    EXPECT_EQ(At64(image, 88 + 24), 0x180000000ULL) << "image base";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + 328), 8), std::string(".rsrc\0\0\0", 8));
    // The resource directory's size is the section's, which holds it.
    EXPECT_EQ(At(image, 88 + 112 + 20, 4), At(image, 328 + 8, 4));
}

// 16-bit words summed with end-around carry, the checksum counted as 0,
// plus the file's length.
TEST(LibraryBytes, ChecksumIsTheImagesOwn)
{
    std::vector<unsigned char> image = ImageOf(LibraryShape());
    ASSERT_FALSE(image.empty());
    const std::uint32_t stored = At(image, 152, 4);
    std::memset(image.data() + 152, 0, 4);
    std::uint64_t nSum = 0;
    for (size_t i = 0; i + 1 < image.size(); i += 2) {
        nSum += image[i] | (image[i + 1] << 8);
        nSum = (nSum & 0xFFFF) + (nSum >> 16);
    }
    EXPECT_EQ(stored, static_cast<std::uint32_t>(nSum + image.size()));
    EXPECT_NE(stored, image.size()) << "some data summed";
}

// Named types before id types, names upper-cased and stored as a 16-bit
// length and 16-bit units, sorted; the reader finds each resource.
TEST(LibraryBytes, TreeHoldsNamesInUnitsAndEveryResource)
{
    const std::vector<unsigned char> image = ImageOf(LibraryShape());
    ASSERT_FALSE(image.empty());
    const size_t nRoot = 0x1000;
    EXPECT_EQ(At(image, nRoot + 12, 2), 2u) << "named types";
    EXPECT_EQ(At(image, nRoot + 14, 2), 1u) << "id types";
    const char* const kTypes[] = {"DAT", "GIF"};
    for (size_t t = 0; t < 2; ++t) {
        SCOPED_TRACE(kTypes[t]);
        const std::uint32_t nName = At(image, nRoot + 16 + 8 * t, 4);
        ASSERT_NE(nName & 0x80000000u, 0u) << "named";
        const size_t nStringAt = nRoot + (nName & 0x7FFFFFFFu);
        EXPECT_EQ(At(image, nStringAt, 2), 3u) << "length in units";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + nStringAt + 2), 6), Utf16Bytes(kTypes[t]));
    }
    EXPECT_EQ(At(image, nRoot + 16 + 16, 4), 16u) << "the version's type, by id";

    const picture_library::FileResources resources(image.data(), image.size());
    ASSERT_TRUE(resources.IsLibrary());
    for (const Resource& resource : LibraryShape()) {
        const std::wstring type = resource.entry.type.text;
        if (type.empty())
            continue;
        EXPECT_EQ(Found(resources, resource.entry.name.id, type.c_str()), resource.bytes);
    }
}

// The version resource: its block header, key and fixed information at
// their places, and its texts in 16-bit units.
TEST(LibraryBytes, VersionResourceNamesALibrary)
{
    const std::vector<unsigned char> version = picture_library::LibraryVersionResource();
    const std::string bytes(version.begin(), version.end());
    ASSERT_GE(version.size(), 92u);
    EXPECT_EQ(At(version, 0, 2), version.size()) << "the root block's length";
    EXPECT_EQ(At(version, 2, 2), 52u) << "the fixed information's size";
    EXPECT_EQ(At(version, 4, 2), 0u) << "binary";
    EXPECT_EQ(bytes.substr(6, 32), Utf16Bytes(std::string("VS_VERSION_INFO", 16)));
    EXPECT_EQ(At(version, 40, 4), 0xFEEF04BDu) << "signature";
    EXPECT_EQ(At(version, 44, 4), 0x00010000u) << "structure version";
    // The project's version, which the build hands the builder: 1.1.0 gives 0x00010001 and 0x00000000.
    constexpr std::uint32_t kHigh = (LIBRARY_VERSION_MAJOR << 16) | LIBRARY_VERSION_MINOR;
    constexpr std::uint32_t kLow = LIBRARY_VERSION_PATCH << 16;
    EXPECT_EQ(At(version, 48, 4), kHigh) << "file version, major.minor";
    EXPECT_EQ(At(version, 52, 4), kLow) << "file version, patch.0";
    EXPECT_EQ(At(version, 56, 4), kHigh) << "product version, major.minor";
    EXPECT_EQ(At(version, 60, 4), kLow) << "product version, patch.0";
    EXPECT_EQ(At(version, 76, 4), 2u) << "a DLL";
    EXPECT_NE(bytes.find(Utf16Bytes(std::string("FileDescription", 16))), std::string::npos);
    EXPECT_NE(bytes.find(Utf16Bytes(std::string("lumbek picture library", 23))), std::string::npos);
    EXPECT_NE(bytes.find(Utf16Bytes("000004B0")), std::string::npos);
    EXPECT_NE(bytes.find(std::string("\x00\x00\xB0\x04", 4)), std::string::npos) << "translation: neutral, 1200";
}

// A library written to disk through the POSIX layer: its index holds the
// characters as little-endian 16-bit units in index order, and every
// picture is where the reader looks for it.
TEST(LibraryBytes, WrittenLibraryHoldsIndexUnitsAndPictures)
{
    tools_native_test::ScratchFolder scratch;
    const std::string library = scratch.Native() + "/mirta.dll";
    const picture_library::Outcome written = picture_library::WriteLibrary(
        picture_library::Utf16FromUtf8(library), {{static_cast<wchar_t>(0xFF01), L"", {'c'}},
                                                  {L'A', L"", {'a', 'a'}},
                                                  {static_cast<wchar_t>(0x4E00), L"", {'b'}}});
    ASSERT_TRUE(written.ok);
    EXPECT_FALSE(tools_native_test::Exists(library + ".partial"));
    const std::string file = tools_native_test::FileBytes(library);
    const std::vector<unsigned char> bytes(file.begin(), file.end());
    const picture_library::FileResources resources(bytes.data(), bytes.size());
    ASSERT_TRUE(resources.IsLibrary());
    EXPECT_EQ(Found(resources, IDR_CHAR_INDEX, pictures::kCharIndexType), std::string("A\0\x00\x4E\x01\xFF\0\0", 8));
    EXPECT_EQ(Found(resources, pictures::PictureResourceId(0), pictures::kPictureType), "aa");
    EXPECT_EQ(Found(resources, pictures::PictureResourceId(1), pictures::kPictureType), "b");
    EXPECT_EQ(Found(resources, pictures::PictureResourceId(2), pictures::kPictureType), "c");
    EXPECT_EQ(resources.DeclaredSize(pictures::PictureResourceId(3), pictures::kPictureType), 0u);
}

}  // namespace

namespace {

// A data entry's address is in a section only below the section's address
// plus what both the file and the image hold of it (the smaller of its raw
// and virtual sizes): the byte at its raw end is the file's next (here an
// overlay past the section), not the section's. Each row moves GIF 101's
// entry.
TEST(LibraryBytes, DataEntryInsideASectionOnlyBelowItsRawEnd)
{
    std::vector<unsigned char> image = ImageOf(LibraryShape());
    ASSERT_FALSE(image.empty());
    const size_t nSectionAt = At(image, 0x3C, 4) + 24 + At(image, At(image, 0x3C, 4) + 20, 2);
    const std::uint32_t nVa = At(image, nSectionAt + 12, 4);
    const std::uint32_t nRawBytes = At(image, nSectionAt + 16, 4);
    const std::uint32_t nRawAt = At(image, nSectionAt + 20, 4);
    ASSERT_EQ(nRawAt + nRawBytes, image.size()) << "one section, to the file's end";
    const std::uint32_t nVirtualBytes = At(image, nSectionAt + 8, 4);
    const std::uint32_t nHeld = std::min(nRawBytes, nVirtualBytes);
    // An overlay after the section: bytes of the file that no section holds.
    const std::string overlay = "overlay bytes";
    image.insert(image.end(), overlay.begin(), overlay.end());
    size_t nEntryAt = 0;
    {
        const picture_library::FileResources resources(image.data(), image.size());
        const pictures::ResourceBytes second = resources.Find(101, L"GIF");
        ASSERT_EQ(second.state, pictures::ResourceState::Found);
        const std::uint32_t nRva =
            nVa + static_cast<std::uint32_t>(static_cast<const unsigned char*>(second.pData) - image.data() - nRawAt);
        for (size_t at = 0; at + 8 <= image.size(); at += 4) {
            if (At(image, at, 4) == nRva && At(image, at + 4, 4) == 7)
                nEntryAt = at;
        }
        ASSERT_NE(nEntryAt, 0u) << "GIF 101's data entry";
    }
    struct Case {
        const char* name;
        std::uint32_t nRva;
        std::uint32_t nBytes;
        pictures::ResourceState state;
    };
    // columns: name, address, size, what is found
    const Case cases[] = {
        {"the section's last byte", nVa + nHeld - 1, 1, pictures::ResourceState::Found},
        {"the first byte past the section", nVa + nHeld, 1, pictures::ResourceState::Outside},
        {"at the section's end, empty", nVa + nHeld, 0, pictures::ResourceState::Found},
        {"past the section, empty", nVa + nHeld + 1, 0, pictures::ResourceState::Outside},
        {"below the section", nVa - 1, 1, pictures::ResourceState::Outside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < 4; ++i) {
            image[nEntryAt + i] = static_cast<unsigned char>(c.nRva >> (8 * i));
            image[nEntryAt + 4 + i] = static_cast<unsigned char>(c.nBytes >> (8 * i));
        }
        const picture_library::FileResources resources(image.data(), image.size());
        const pictures::ResourceBytes found = resources.Find(101, L"GIF");
        EXPECT_EQ(found.state, c.state);
        if (c.state == pictures::ResourceState::Found && c.nBytes == 1) {
            EXPECT_EQ(found.pData, image.data() + nRawAt + nHeld - 1);
        }
    }
}

}  // namespace

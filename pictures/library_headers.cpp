/*
 * Checks a picture library's headers from the first bytes of its file, testing that each structure
 * lies within those bytes before reading its fields. CheckLibraryHeaders follows the chain from
 * DOS header to PE signature, optional header and section table, and returns at the first link
 * that fails, so later steps rely on the earlier ones. SectionsStartOnPages repeats that check
 * first, then reads the same fields again without bounds tests of its own. Neither keeps any state
 * between calls.
 */
#include "pictures/library_headers.h"

#include <cstring>

namespace pictures {

namespace {

constexpr size_t kDosHeaderBytes = 64;
constexpr size_t kFileHeaderBytes = 20;
constexpr size_t kSectionBytes = 40;
constexpr unsigned kMaxSections = 96;
// Optional headers up to their data directories.
constexpr unsigned kPe32Magic = 0x10B, kPe32FixedBytes = 96;
constexpr unsigned kPe32PlusMagic = 0x20B, kPe32PlusFixedBytes = 112;

std::uint32_t Word(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}

// The top byte is widened to unsigned before its shift: as a plain int, a byte of 0x80 or more
// would be shifted into the sign bit.
std::uint32_t Dword(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool IsPowerOfTwo(std::uint32_t n)
{
    // Clearing the lowest set bit leaves nothing of a power of two: 0x1000 & 0x0FFF is 0, while
    // 0x1800 & 0x17FF is 0x1000. Zero would pass that test, so it is excluded first.
    return n != 0 && (n & (n - 1)) == 0;
}

}  // namespace

LibraryHeaders CheckLibraryHeaders(const unsigned char* pHead, size_t nHeadBytes, std::uint64_t nFileBytes)
{
    if (nHeadBytes < kDosHeaderBytes || pHead[0] != 'M' || pHead[1] != 'Z')
        return LibraryHeaders::NotMz;
    // Counted in 64 bits from here on: every field below is the file's say.
    const std::uint64_t nPeAt = Dword(pHead + 0x3C);
    const std::uint64_t nOptionalAt = nPeAt + 4 + kFileHeaderBytes;
    // The bound covers the signature and the whole file header, so it must be tested before the
    // comparison. With the signature at 0x80 the optional header starts at 0x98, and the head must
    // reach that far.
    if (nOptionalAt > nHeadBytes || std::memcmp(pHead + nPeAt, "PE\0\0", 4) != 0)
        return LibraryHeaders::NotPe;
    const unsigned char* pFile = pHead + nPeAt + 4;
    const unsigned nSections = Word(pFile + 2);
    const unsigned nOptionalBytes = Word(pFile + 16);

    // Two bytes are the least that lets the magic below be read.
    if (nOptionalBytes < 2 || nOptionalAt + nOptionalBytes > nHeadBytes)
        return LibraryHeaders::OptionalHeader;
    const unsigned char* pOptional = pHead + nOptionalAt;
    const unsigned nMagic = Word(pOptional);
    if (!(nMagic == kPe32Magic && nOptionalBytes >= kPe32FixedBytes) &&
        !(nMagic == kPe32PlusMagic && nOptionalBytes >= kPe32PlusFixedBytes))
        return LibraryHeaders::OptionalHeader;

    // The table follows the optional header's declared size, not the fixed size of its kind. An
    // optional header of 224 bytes at 152 puts the table at 376, and three sections end it at 496.
    const std::uint64_t nTableAt = nOptionalAt + nOptionalBytes;
    const std::uint64_t nTableEnd = nTableAt + static_cast<std::uint64_t>(nSections) * kSectionBytes;
    if (nSections == 0 || nSections > kMaxSections || nTableEnd > nHeadBytes)
        return LibraryHeaders::Sections;

    // These two fields and the headers' size at 60 have the same offsets in both kinds of optional
    // header, and the minimum sizes above (96 and 112) cover them.
    const std::uint32_t nSectionAlignment = Dword(pOptional + 32);
    const std::uint32_t nFileAlignment = Dword(pOptional + 36);
    if (!IsPowerOfTwo(nSectionAlignment) || !IsPowerOfTwo(nFileAlignment) || nFileAlignment > nSectionAlignment)
        return LibraryHeaders::Alignment;

    const std::uint64_t nHeadersBytes = Dword(pOptional + 60);
    // A size past the file's end is told apart from one too small to cover the section table.
    if (nHeadersBytes > nFileBytes || nHeadersBytes < nTableEnd)
        return nHeadersBytes > nFileBytes ? LibraryHeaders::SectionPastFile : LibraryHeaders::Sections;
    for (unsigned i = 0; i < nSections; ++i) {
        const unsigned char* pSection = pHead + nTableAt + i * kSectionBytes;
        const std::uint64_t nRawBytes = Dword(pSection + 16);
        const std::uint64_t nRawAt = Dword(pSection + 20);
        // A section without raw data occupies nothing in the file, so its offset is not tested
        // here. Data ending exactly at the file's end passes.
        if (nRawBytes != 0 && nRawAt + nRawBytes > nFileBytes)
            return LibraryHeaders::SectionPastFile;
    }
    return LibraryHeaders::Fit;
}

bool SectionsStartOnPages(const unsigned char* pHead, size_t nHeadBytes)
{
    // The real file size is not known here. The largest 64-bit value stands for it, which no sum
    // of two 32-bit fields can exceed, so only the tests within the head can fail.
    if (CheckLibraryHeaders(pHead, nHeadBytes, ~std::uint64_t{0}) != LibraryHeaders::Fit)
        return false;
    const unsigned char* pFile = pHead + Dword(pHead + 0x3C) + 4;
    const unsigned char* pTable = pFile + kFileHeaderBytes + Word(pFile + 16);
    for (unsigned i = 0; i < Word(pFile + 2); ++i) {
        // A raw data offset of 0x2000 passes, one of 0x400 does not.
        if (Dword(pTable + i * kSectionBytes + 20) % kPageBytes != 0)
            return false;
    }
    return true;
}

}  // namespace pictures

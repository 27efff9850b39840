#include "tools/picture_library/pe_writer/library_image.h"

#include <cstring>

#include "pictures/library_format.h"
#include "tools/picture_library/platform/file_system.h"
#include "tools/picture_library/platform/interruption.h"
#include "tools/picture_library/pe_writer/resource_image.h"
#include "tools/picture_library/pe_writer/version_resource.h"

namespace picture_library {
namespace {

// The language the libraries have always had: neutral.
constexpr std::uint16_t kLibraryLanguage = 0;
constexpr size_t kIndexUnitBytes = 2;

}  // namespace

Outcome LibraryImage::LayOut(const std::vector<wchar_t>& chars, const std::vector<size_t>& pictureBytes,
                             std::uint32_t nFileAlignment)
{
    return LayOut(chars, pictureBytes, std::vector<size_t>(chars.size(), kNoResource), nFileAlignment);
}

Outcome LibraryImage::LayOut(const std::vector<wchar_t>& chars, const std::vector<size_t>& pictureBytes,
                             const std::vector<size_t>& strokeBytes, std::uint32_t nFileAlignment)
{
    if (chars.size() != pictureBytes.size() || chars.size() != strokeBytes.size())
        return Outcome::Failure(L"not one picture size for each character");
    if (chars.size() > pictures::kMaxLibraryCharacters)
        return Outcome::Failure(L"too many characters for resource ids");
    // The index: the characters' units, little-endian, then a zero unit.
    std::vector<unsigned char> index((chars.size() + 1) * kIndexUnitBytes, 0);
    for (size_t p = 0; p < chars.size(); ++p) {
        const auto unit = static_cast<std::uint16_t>(chars[p]);
        index[p * kIndexUnitBytes] = static_cast<unsigned char>(unit & 0xFF);
        index[p * kIndexUnitBytes + 1] = static_cast<unsigned char>(unit >> 8);
    }
    const std::vector<unsigned char> version = LibraryVersionResource();

    // Entry 0 the index, 1 the version, then the pictures and the strokes,
    // each of the resource id of its position. A library without strokes
    // has exactly the entries it had before there were any.
    std::vector<ResourceEntry> entries;
    entries.reserve(chars.size() + 2);
    entries.push_back(ResourceEntry{ResourceName::Text(pictures::kCharIndexType), ResourceName::Id(IDR_CHAR_INDEX),
                                    kLibraryLanguage, index.size()});
    entries.push_back(ResourceEntry{ResourceName::Id(kVersionResourceType), ResourceName::Id(kVersionResourceId),
                                    kLibraryLanguage, version.size()});
    std::vector<size_t> pictureEntry(chars.size(), kNoResource);
    std::vector<size_t> strokesEntry(chars.size(), kNoResource);
    const auto add = [&](const wchar_t* pszType, const std::vector<size_t>& sizes, std::vector<size_t>* pEntryOf) {
        for (size_t p = 0; p < chars.size(); ++p) {
            if (sizes[p] == kNoResource)
                continue;
            (*pEntryOf)[p] = entries.size();
            entries.push_back(ResourceEntry{ResourceName::Text(pszType),
                                            ResourceName::Id(pictures::PictureResourceId(p)), kLibraryLanguage,
                                            sizes[p]});
        }
    };
    add(pictures::kPictureType, pictureBytes, &pictureEntry);
    add(pictures::kStrokeType, strokeBytes, &strokesEntry);
    std::vector<size_t> offsets;
    if (!LayOutResourceImage(entries, &m_image, &offsets, nFileAlignment)) {
        return Outcome::Failure(L"too large: the library would take " + std::to_wstring(ResourceImageBytes(entries)) +
                                L" bytes, more than the " + std::to_wstring(kMaxImageBytes) + L" a library can hold");
    }
    std::memcpy(m_image.data() + offsets[0], index.data(), index.size());
    std::memcpy(m_image.data() + offsets[1], version.data(), version.size());
    const auto offsetOf = [&](size_t nEntry) { return nEntry == kNoResource ? kNoResource : offsets[nEntry]; };
    m_pictureAt.resize(chars.size());
    m_strokesAt.resize(chars.size());
    for (size_t p = 0; p < chars.size(); ++p) {
        m_pictureAt[p] = offsetOf(pictureEntry[p]);
        m_strokesAt[p] = offsetOf(strokesEntry[p]);
    }
    return Outcome::Success();
}

Outcome LibraryImage::WriteAtomically(const std::wstring& outputPath, const FileStamp& before)
{
    SealResourceImage(&m_image);
    // Each build its own: two at once never write into one file.
    const std::wstring partialPath = outputPath + L"." + std::to_wstring(ProcessNumber()) + L".partial";
    std::wstring reason;
    switch (WriteReplacing(outputPath, partialPath, m_image.data(), m_image.size(), before, &reason)) {
    case ReplaceResult::Replaced:
        break;
    case ReplaceResult::Interrupted:
        return Outcome::Failure(InterruptedText());
    case ReplaceResult::ChangedMeanwhile:
        return Outcome::Failure(outputPath +
                                L" was written or replaced by something else (another build?) while "
                                L"this build ran: it is left as that made it, and nothing of this build is written");
    case ReplaceResult::CannotWrite:
        // The partial file is the tool's own: the maker named only the library.
        return Outcome::Failure(L"cannot write " + outputPath + L": " + reason + L" (it is written beside it as " +
                                partialPath + L" first: its folder must be writable, and have room for " +
                                std::to_wstring(m_image.size()) + L" bytes)");
    case ReplaceResult::CannotReplace:
        return Outcome::Failure(L"cannot replace " + outputPath + L": " + reason +
                                L"; a host that has it open (a program using the plug-in) must close it first, or it "
                                L"must be made writable; the library is as it was");
    }
    return Outcome::Success();
}

}  // namespace picture_library

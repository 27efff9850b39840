#include "tools/picture_library/library_image.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "framework/scoped_handle.h"
#include "pictures/library_format.h"
#include "tools/picture_library/resource_image.h"
#include "tools/picture_library/version_resource.h"

namespace picture_library {
namespace {

// The language the libraries have always had: neutral.
constexpr WORD kLibraryLanguage = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
constexpr DWORD kWriteChunk = 16u << 20;

// Removes the file on every way out unless told to keep it.
class PartialFile {
public:
    explicit PartialFile(std::wstring path) : m_path(std::move(path)) {}
    ~PartialFile()
    {
        Close();
        if (!m_bKept)
            DeleteFileW(m_path.c_str());
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    bool Create()
    {
        m_file.Reset(
            CreateFileW(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        return m_file.IsValid();
    }
    bool Write(const unsigned char* pData, size_t nBytes)
    {
        while (nBytes > 0) {
            const DWORD nChunk = static_cast<DWORD>(std::min<size_t>(nBytes, kWriteChunk));
            DWORD nWritten = 0;
            if (!WriteFile(m_file.Get(), pData, nChunk, &nWritten, nullptr) || nWritten != nChunk)
                return false;
            pData += nChunk;
            nBytes -= nChunk;
        }
        // On disk before it replaces the old library.
        return FlushFileBuffers(m_file.Get()) != FALSE;
    }
    bool Close() { return m_file.Close(); }
    const std::wstring& Path() const { return m_path; }
    void Keep() { m_bKept = true; }

private:
    std::wstring m_path;
    CScopedFile m_file;
    bool m_bKept = false;
};

}  // namespace

Outcome LibraryImage::LayOut(const std::vector<wchar_t>& chars, const std::vector<size_t>& pictureBytes,
                             std::uint32_t nFileAlignment)
{
    if (chars.size() != pictureBytes.size())
        return Outcome::Failure(L"not one picture size for each character");
    if (chars.size() > pictures::kMaxLibraryCharacters)
        return Outcome::Failure(L"too many characters for resource ids");
    std::vector<WORD> index(chars.begin(), chars.end());
    index.push_back(0);
    const std::vector<unsigned char> version = LibraryVersionResource();

    // Entry 0 the index, 1 the version, 2 + p the picture of position p.
    std::vector<ResourceEntry> entries;
    entries.reserve(chars.size() + 2);
    entries.push_back(ResourceEntry{ResourceName::Text(pictures::kCharIndexType), ResourceName::Id(IDR_CHAR_INDEX),
                                    kLibraryLanguage, index.size() * sizeof(WORD)});
    entries.push_back(ResourceEntry{ResourceName::Id(kVersionResourceType), ResourceName::Id(kVersionResourceId),
                                    kLibraryLanguage, version.size()});
    for (size_t p = 0; p < chars.size(); ++p)
        entries.push_back(ResourceEntry{ResourceName::Text(pictures::kPictureType),
                                        ResourceName::Id(pictures::PictureResourceId(p)), kLibraryLanguage,
                                        pictureBytes[p]});
    std::vector<size_t> offsets;
    if (!LayOutResourceImage(entries, &m_image, &offsets, nFileAlignment)) {
        return Outcome::Failure(L"too large: the library would take " + std::to_wstring(ResourceImageBytes(entries)) +
                                L" bytes, more than the " + std::to_wstring(kMaxImageBytes) + L" a library can hold");
    }
    std::memcpy(m_image.data() + offsets[0], index.data(), index.size() * sizeof(WORD));
    std::memcpy(m_image.data() + offsets[1], version.data(), version.size());
    m_pictureAt.assign(offsets.begin() + 2, offsets.end());
    return Outcome::Success();
}

// The system's words for the last error, without the line end it adds.
std::wstring LastErrorText()
{
    const DWORD nError = GetLastError();
    wchar_t* pszText = nullptr;
    const DWORD nLength = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, nError,
        0, reinterpret_cast<wchar_t*>(&pszText), 0, nullptr);
    std::wstring text = nLength != 0 ? std::wstring(pszText, nLength) : L"error " + std::to_wstring(nError);
    LocalFree(pszText);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    return text;
}

Outcome LibraryImage::WriteAtomically(const std::wstring& outputPath)
{
    SealResourceImage(&m_image);
    PartialFile partial(outputPath + L".partial");
    // The partial file is the tool's own: the maker named only the library.
    if (!partial.Create() || !partial.Write(m_image.data(), m_image.size()) || !partial.Close())
        return Outcome::Failure(L"cannot write " + outputPath + L": " + LastErrorText() + L" (it is written beside it as " +
                                partial.Path() + L" first: its folder must be writable, and have room for " +
                                std::to_wstring(m_image.size()) + L" bytes)");
    if (!MoveFileExW(partial.Path().c_str(), outputPath.c_str(), MOVEFILE_REPLACE_EXISTING))
        return Outcome::Failure(L"cannot replace " + outputPath + L": " + LastErrorText() +
                                L"; a host that has it open (a program using the plug-in) must close it first, or it "
                                L"must be made writable; the library is as it was");
    partial.Keep();
    return Outcome::Success();
}

}  // namespace picture_library

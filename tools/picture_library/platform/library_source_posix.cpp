#include "tools/picture_library/reader/library_reader.h"

#include <cstdint>

#include "tools/picture_library/reader/file_resources.h"
#include "tools/picture_library/platform/file_system.h"

namespace picture_library {
namespace {

// The file's bytes, read whole: there is no loader to map it.
class LibraryFile final : public LibrarySource {
public:
    explicit LibraryFile(std::vector<unsigned char> bytes)
        : m_bytes(std::move(bytes)), m_resources(m_bytes.data(), m_bytes.size())
    {
    }

    bool IsLibrary() const { return m_resources.IsLibrary(); }
    const pictures::LibraryResources& Resources() const override { return m_resources; }
    std::uint32_t DeclaredSize(std::uint16_t nId, const wchar_t* pszType) const override
    {
        return m_resources.DeclaredSize(nId, pszType);
    }

private:
    std::vector<unsigned char> m_bytes;
    FileResources m_resources;  // reads m_bytes
};

}  // namespace

std::unique_ptr<LibrarySource> OpenLibrarySource(const std::wstring& path)
{
    std::vector<unsigned char> bytes;
    if (!ReadFileStart(path, SIZE_MAX, &bytes))
        return nullptr;
    auto library = std::make_unique<LibraryFile>(std::move(bytes));
    return library->IsLibrary() ? std::move(library) : nullptr;
}

}  // namespace picture_library

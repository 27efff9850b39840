#include "tools/picture_library/reader/library_reader.h"

#include <utility>

#include "library/module_resources.h"

namespace picture_library {
namespace {

// Mapped as data, as the plug-in maps it.
class MappedLibrary final : public LibrarySource {
public:
    explicit MappedLibrary(CScopedModule module) : m_module(std::move(module)), m_resources(m_module.Get()) {}

    const pictures::LibraryResources& Resources() const override { return m_resources; }
    std::uint32_t DeclaredSize(std::uint16_t nId, const wchar_t* pszType) const override
    {
        return m_resources.DeclaredSize(nId, pszType);
    }

private:
    CScopedModule m_module;
    CModuleResources m_resources;
};

}  // namespace

std::unique_ptr<LibrarySource> OpenLibrarySource(const std::wstring& path)
{
    CScopedModule module = MapLibraryAsData(path.c_str());
    if (!module.IsValid())
        return nullptr;
    return std::make_unique<MappedLibrary>(std::move(module));
}

}  // namespace picture_library

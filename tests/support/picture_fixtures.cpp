#include "tests/support/picture_fixtures.h"

#include <cwchar>

#include "tools/picture_library/commands/library_builder.h"

namespace test_support {

std::string FixtureGif(const std::wstring& name)
{
    return ReadFileBytes(FixturePath(L"gifs\\" + name + L".gif"));
}

SIZE FixtureGifSize(const std::wstring& name)
{
    // "colour_WxH"
    SIZE size = {0, 0};
    // Searching from the end lets the colour part hold underscores: dark_red_3x5 gives 3 by 5. A
    // name without an underscore gives 0 by 0.
    const size_t underscore = name.rfind(L'_');
    if (underscore != std::wstring::npos)
        std::swscanf(name.c_str() + underscore + 1, L"%ldx%ld", &size.cx, &size.cy);
    return size;
}

bool BuildPictureLibrary(const std::wstring& path, const std::vector<LibraryPicture>& pictures)
{
    std::vector<picture_library::PictureFile> files;
    for (const LibraryPicture& picture : pictures) {
        const std::string bytes = FixtureGif(picture.fixture);
        if (bytes.empty())
            return false;
        files.push_back(picture_library::PictureFile{picture.ch, picture.fixture,
                                                     std::vector<unsigned char>(bytes.begin(), bytes.end())});
    }
    return picture_library::WriteLibrary(path, std::move(files)).ok;
}

bool SetLibraryResource(const std::wstring& path, const wchar_t* pszType, WORD nId, const std::string& data)
{
    if (data.empty())
        return false;
    HANDLE hUpdate = BeginUpdateResourceW(path.c_str(), FALSE);
    if (hUpdate == nullptr)
        return false;
    // UpdateResourceW takes a pointer to non-const data, hence the copy.
    std::string copy = data;
    const bool ok = UpdateResourceW(hUpdate, pszType, MAKEINTRESOURCEW(nId), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                    copy.data(), static_cast<DWORD>(copy.size()));
    // The update has to be ended in either case to release its handle; TRUE discards the changes
    // when the resource was not accepted.
    return EndUpdateResourceW(hUpdate, ok ? FALSE : TRUE) && ok;
}

std::string IndexBytes(const std::vector<WORD>& units)
{
    std::string bytes;
    for (WORD unit : units) {
        // Low byte first: 0x4E2D becomes 2D 4E.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

BaseFolder::BaseFolder()
{
    m_scratch.MakeFolder(LUMBEK_PLUGIN_FOLDER L"\\" LUMBEK_PICTURE_FOLDER);
}

bool BaseFolder::AddFolderPicture(const std::wstring& fileName, const std::wstring& fixture) const
{
    const std::string bytes = FixtureGif(fixture);
    return !bytes.empty() && WriteFileBytes(Compose(fileName), bytes);
}

}  // namespace test_support

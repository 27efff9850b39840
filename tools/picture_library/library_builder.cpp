#include "tools/picture_library/library_builder.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <map>

namespace picture_library {
namespace {

constexpr WORD kIndexId = 5000;
constexpr WORD kGifIdBase = 100;
constexpr WORD kNeutralLanguage = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);

Outcome Fail(const std::wstring& message)
{
    return Outcome{false, message};
}

bool EndsWithGif(const std::wstring& name)
{
    return name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".gif") == 0;
}

std::wstring FileNameOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool IsDirectory(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ReadWholeFile(const std::wstring& path, std::vector<unsigned char>* pData)
{
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(hFile, &size) && size.QuadPart < 0x7FFFFFFF;
    if (ok) {
        pData->resize(static_cast<size_t>(size.QuadPart));
        DWORD nRead = 0;
        ok = pData->empty() ||
             (ReadFile(hFile, pData->data(), static_cast<DWORD>(pData->size()), &nRead, nullptr) &&
              nRead == pData->size());
    }
    CloseHandle(hFile);
    return ok;
}

bool LooksLikeGif(const std::vector<unsigned char>& data)
{
    // Signature and logical screen descriptor.
    return data.size() >= 13 && (std::equal(data.begin(), data.begin() + 6, "GIF87a") ||
                                 std::equal(data.begin(), data.begin() + 6, "GIF89a"));
}

Outcome AddFile(const std::wstring& path, std::vector<PictureFile>* pPictures)
{
    PictureFile picture{};
    if (!CharacterOfFileName(FileNameOf(path), &picture.ch))
        return Fail(L"not named after one character (\"X.gif\" or \"U+XXXX.gif\", not U+0000): " + path);
    if (!ReadWholeFile(path, &picture.data))
        return Fail(L"cannot read: " + path);
    if (!LooksLikeGif(picture.data))
        return Fail(L"not a GIF file: " + path);
    picture.path = path;
    pPictures->push_back(std::move(picture));
    return Outcome{true, L""};
}

Outcome AddFolder(const std::wstring& folder, std::vector<PictureFile>* pPictures)
{
    WIN32_FIND_DATAW found{};
    HANDLE hFind = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return Fail(L"cannot read folder: " + folder);
    Outcome outcome{true, L""};
    do {
        const std::wstring name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !EndsWithGif(name))
            continue;
        outcome = AddFile(folder + L"\\" + name, pPictures);
    } while (outcome.ok && FindNextFileW(hFind, &found));
    FindClose(hFind);
    return outcome;
}

std::wstring Hex4(wchar_t ch)
{
    wchar_t text[8];
    swprintf(text, 8, L"U+%04X", static_cast<unsigned>(ch));
    return text;
}

// Removes the temporary file unless the build completed.
class TemporaryFile {
public:
    explicit TemporaryFile(std::wstring path) : m_path(std::move(path)) {}
    ~TemporaryFile()
    {
        if (!m_kept)
            DeleteFileW(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::wstring& Path() const { return m_path; }
    void Keep() { m_kept = true; }

private:
    std::wstring m_path;
    bool m_kept = false;
};

}  // namespace

bool CharacterOfFileName(const std::wstring& fileName, wchar_t* pch)
{
    if (!EndsWithGif(fileName))
        return false;
    const std::wstring stem = fileName.substr(0, fileName.size() - 4);
    unsigned long value = 0;
    if (stem.size() == 1) {
        value = stem[0];
    } else if (stem.size() >= 3 && stem.size() <= 6 && (stem[0] == L'U' || stem[0] == L'u') && stem[1] == L'+') {
        for (size_t i = 2; i < stem.size(); ++i) {
            if (!std::iswxdigit(stem[i]))
                return false;
        }
        value = std::wcstoul(stem.c_str() + 2, nullptr, 16);
    } else {
        return false;
    }
    if (value == 0 || value > 0xFFFF)
        return false;
    *pch = static_cast<wchar_t>(value);
    return true;
}

Outcome CollectPictures(const std::vector<std::wstring>& inputs, std::vector<PictureFile>* pPictures,
                        size_t nMaxCharacters)
{
    pPictures->clear();
    if (inputs.empty())
        return Fail(L"no picture folder or file given");
    for (const std::wstring& input : inputs) {
        if (GetFileAttributesW(input.c_str()) == INVALID_FILE_ATTRIBUTES)
            return Fail(L"no such file or folder: " + input);
        const Outcome outcome = IsDirectory(input) ? AddFolder(input, pPictures) : AddFile(input, pPictures);
        if (!outcome.ok)
            return outcome;
    }
    std::map<wchar_t, const PictureFile*> byCharacter;
    for (const PictureFile& picture : *pPictures) {
        auto [it, inserted] = byCharacter.emplace(picture.ch, &picture);
        if (!inserted)
            return Fail(L"two files for " + Hex4(picture.ch) + L": " + it->second->path + L" and " + picture.path);
    }
    if (pPictures->empty())
        return Fail(L"no GIF pictures found");
    if (pPictures->size() > nMaxCharacters)
        return Fail(L"too many characters: " + std::to_wstring(pPictures->size()) + L", resource ids allow " +
                    std::to_wstring(nMaxCharacters));
    return Outcome{true, L""};
}

Outcome WriteLibrary(const std::wstring& templatePath, const std::wstring& outputPath,
                     std::vector<PictureFile> pictures)
{
    if (pictures.size() > kMaxCharacters)
        return Fail(L"too many characters for resource ids");
    // Ascending by unsigned 16-bit value, as the dialog's search expects.
    std::sort(pictures.begin(), pictures.end(), [](const PictureFile& a, const PictureFile& b) {
        return static_cast<WORD>(a.ch) < static_cast<WORD>(b.ch);
    });
    std::vector<WORD> index;
    index.reserve(pictures.size() + 1);
    for (const PictureFile& picture : pictures)
        index.push_back(static_cast<WORD>(picture.ch));
    index.push_back(0);

    TemporaryFile temporary(outputPath + L".partial");
    if (!CopyFileW(templatePath.c_str(), temporary.Path().c_str(), FALSE))
        return Fail(L"cannot copy the empty library " + templatePath + L" to " + temporary.Path());

    HANDLE hUpdate = BeginUpdateResourceW(temporary.Path().c_str(), FALSE);
    if (hUpdate == nullptr)
        return Fail(L"cannot open for resource update: " + temporary.Path());
    bool ok = UpdateResourceW(hUpdate, L"DAT", MAKEINTRESOURCEW(kIndexId), kNeutralLanguage, index.data(),
                              static_cast<DWORD>(index.size() * sizeof(WORD)));
    for (size_t i = 0; ok && i < pictures.size(); ++i) {
        std::vector<unsigned char>& data = pictures[i].data;
        ok = UpdateResourceW(hUpdate, L"GIF", MAKEINTRESOURCEW(kGifIdBase + i), kNeutralLanguage, data.data(),
                             static_cast<DWORD>(data.size()));
    }
    if (!EndUpdateResourceW(hUpdate, ok ? FALSE : TRUE) || !ok)
        return Fail(L"cannot write the resources of " + temporary.Path());
    if (!MoveFileExW(temporary.Path().c_str(), outputPath.c_str(), MOVEFILE_REPLACE_EXISTING))
        return Fail(L"cannot move the library into place: " + outputPath);
    temporary.Keep();
    return Outcome{true, L""};
}

Outcome ReadLibrary(const std::wstring& libraryPath, std::vector<IndexEntry>* pEntries)
{
    pEntries->clear();
    HMODULE hLibrary =
        LoadLibraryExW(libraryPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (hLibrary == nullptr)
        return Fail(L"not a library: " + libraryPath);
    Outcome outcome = Fail(L"no character index (\"DAT\" 5000) in " + libraryPath);
    if (HRSRC hIndex = FindResourceW(hLibrary, MAKEINTRESOURCEW(kIndexId), L"DAT")) {
        const DWORD nUnits = SizeofResource(hLibrary, hIndex) / sizeof(WORD);
        HGLOBAL hData = LoadResource(hLibrary, hIndex);
        const WORD* pIndex = hData != nullptr ? static_cast<const WORD*>(LockResource(hData)) : nullptr;
        for (DWORD i = 0; pIndex != nullptr && i < nUnits && pIndex[i] != 0; ++i) {
            DWORD gifBytes = 0;
            if (i + kGifIdBase <= 0xFFFF) {
                if (HRSRC hGif = FindResourceW(hLibrary, MAKEINTRESOURCEW(kGifIdBase + i), L"GIF"))
                    gifBytes = SizeofResource(hLibrary, hGif);
            }
            pEntries->push_back(IndexEntry{static_cast<wchar_t>(pIndex[i]), gifBytes});
        }
        outcome = Outcome{true, L""};
    }
    FreeLibrary(hLibrary);
    return outcome;
}

}  // namespace picture_library

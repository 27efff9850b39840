#include "bench/bench_files.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "dialog/lookup_dialog.h"
#include "tools/picture_library/library_builder.h"

namespace bench {

namespace {

void RemoveTree(const std::wstring& path)
{
    WIN32_FIND_DATAW found{};
    HANDLE hFind = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring child = path + L"\\" + name;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                RemoveTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(hFind, &found));
        FindClose(hFind);
    }
    RemoveDirectoryW(path.c_str());
}

struct ScratchLibrary : BenchLibrary {
    ~ScratchLibrary()
    {
        if (!basePath.empty())
            RemoveTree(basePath);
    }
};

void Build(const Options& options, ScratchLibrary* pLibrary)
{
    std::vector<picture_library::PictureFile> pictures;
    picture_library::Outcome outcome = picture_library::CollectPictures({options.picturesFolder}, &pictures);
    if (!outcome.ok) {
        pLibrary->problem = outcome.message;
        return;
    }
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    pLibrary->basePath = std::wstring(temp) + L"lumbek-bench-" + std::to_wstring(GetCurrentProcessId());
    RemoveTree(pLibrary->basePath);
    CreateDirectoryW(pLibrary->basePath.c_str(), nullptr);
    CreateDirectoryW((pLibrary->basePath + L"\\plugin").c_str(), nullptr);
    CreateDirectoryW((pLibrary->basePath + L"\\plugin\\compose").c_str(), nullptr);
    pLibrary->libraryPath = pLibrary->basePath + L"\\plugin\\mirta.dll";

    std::printf("(building a library of %zu pictures)\n\n", pictures.size());
    std::vector<picture_library::PictureFile> sorted = pictures;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return static_cast<WORD>(a.ch) < static_cast<WORD>(b.ch);
    });
    outcome = picture_library::WriteLibrary(ProgramFolder() + L"\\picture_library_template.dll",
                                            pLibrary->libraryPath, std::move(pictures));
    if (!outcome.ok) {
        pLibrary->problem = outcome.message;
        return;
    }
    for (auto& picture : sorted) {
        pLibrary->chars.push_back(picture.ch);
        pLibrary->gifs.push_back(std::move(picture.data));
    }
    pLibrary->ok = true;
}

}  // namespace

std::wstring ProgramFolder()
{
    std::vector<wchar_t> buffer(32768);
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    std::wstring path(buffer.data(), n);
    return path.substr(0, path.find_last_of(L"\\/"));
}

const BenchLibrary& GetBenchLibrary(const Options& options)
{
    static ScratchLibrary library;
    static bool built = false;
    if (!built) {
        built = true;
        Build(options, &library);
    }
    return library;
}

void OpenLibraryLikeTheDialog(const BenchLibrary& library, CCompose* pDialog)
{
    pDialog->m_bFolderMode = false;
    pDialog->m_hPictureLib = LoadLibraryExW(library.libraryPath.c_str(), nullptr,
                                            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    HRSRC hInfo = FindResourceW(pDialog->m_hPictureLib, MAKEINTRESOURCEW(IDR_CHAR_INDEX), L"DAT");
    if (hInfo == nullptr)
        return;
    const DWORD nBytes = SizeofResource(pDialog->m_hPictureLib, hInfo);
    const void* pResource = LockResource(LoadResource(pDialog->m_hPictureLib, hInfo));
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, nBytes);
    void* pBlock = hBlock != nullptr ? GlobalLock(hBlock) : nullptr;
    if (pResource == nullptr || pBlock == nullptr)
        return;
    std::memcpy(pBlock, pResource, nBytes);
    pDialog->m_hCharIndex = hBlock;
    pDialog->m_pCharIndex = static_cast<const WORD*>(pBlock);
    pDialog->m_nCharIndexUnits = nBytes / sizeof(WORD);
}

void CloseLibraryLikeTheDialog(CCompose* pDialog)
{
    if (pDialog->m_pCharIndex != nullptr) {
        GlobalUnlock(pDialog->m_hCharIndex);
        GlobalFree(pDialog->m_hCharIndex);
    }
    if (pDialog->m_hPictureLib != nullptr)
        FreeLibrary(pDialog->m_hPictureLib);
    pDialog->m_pCharIndex = nullptr;
    pDialog->m_hCharIndex = nullptr;
    pDialog->m_nCharIndexUnits = 0;
    pDialog->m_hPictureLib = nullptr;
}

}  // namespace bench

#include "bench/bench_files.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "dialog/lookup_dialog.h"
#include "dialog/picture_loading.h"
#include "tests/support/paths.h"
#include "tools/picture_library/library_builder.h"

namespace bench {

namespace {

// The library's base folder lives as long as the program.
struct ScratchLibrary : BenchLibrary {
    test_support::ScratchFolder scratch;
};

void Build(const Options& options, ScratchLibrary* pLibrary)
{
    std::vector<picture_library::PictureFile> pictures;
    picture_library::Outcome outcome = picture_library::CollectPictures({options.picturesFolder}, &pictures);
    if (!outcome.ok) {
        pLibrary->problem = outcome.message;
        return;
    }
    pLibrary->basePath = pLibrary->scratch.Path();
    pLibrary->scratch.MakeFolder(L"plugin\\compose");
    pLibrary->libraryPath = pLibrary->basePath + L"\\plugin\\mirta.dll";

    std::printf("(building a library of %zu pictures)\n\n", pictures.size());
    std::vector<picture_library::PictureFile> sorted = pictures;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return static_cast<WORD>(a.ch) < static_cast<WORD>(b.ch);
    });
    outcome = picture_library::WriteLibrary(test_support::ProgramFolder() + L"\\picture_library_template.dll",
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

HGLOBAL MovableCopy(const std::vector<unsigned char>& bytes)
{
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    void* pBlock = hBlock != nullptr ? GlobalLock(hBlock) : nullptr;
    if (pBlock == nullptr) {
        if (hBlock != nullptr)
            GlobalFree(hBlock);
        return nullptr;
    }
    std::memcpy(pBlock, bytes.data(), bytes.size());
    GlobalUnlock(hBlock);
    return hBlock;
}

HBITMAP DecodeGif(const std::vector<unsigned char>& gif)
{
    HGLOBAL hBlock = MovableCopy(gif);
    return hBlock != nullptr ? DecodePictureBlock(hBlock, static_cast<DWORD>(gif.size())) : nullptr;
}

Surface::Surface(HBITMAP hBitmap) : m_hBitmap(hBitmap)
{
    m_hDC = CreateCompatibleDC(nullptr);
    m_hOld = SelectObject(m_hDC, m_hBitmap);
}

Surface::~Surface()
{
    SelectObject(m_hDC, m_hOld);
    DeleteDC(m_hDC);
    DeleteObject(m_hBitmap);
}

SIZE Surface::Size() const
{
    BITMAP bm{};
    GetObjectW(m_hBitmap, sizeof(bm), &bm);
    return {bm.bmWidth, bm.bmHeight};
}

}  // namespace bench

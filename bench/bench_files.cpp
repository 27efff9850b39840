#include "bench/bench_files.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "dialog/lookup_dialog.h"
#include "framework/movable_block.h"
#include "image/picture_decoding.h"
#include "tests/support/paths.h"
#include "tools/picture_library/commands/library_builder.h"
#include "tools/picture_library/reader/library_reader.h"

namespace bench {

namespace {

// The library's base folder lives as long as the program.
struct ScratchLibrary : BenchLibrary {
    test_support::ScratchFolder scratch;
};

// Each early return leaves ok false and sets problem; ok becomes true only after every picture has
// been read back.
void Build(const Options& options, ScratchLibrary* pLibrary)
{
    pLibrary->basePath = pLibrary->scratch.Path();
    pLibrary->scratch.MakeFolder(LUMBEK_PLUGIN_FOLDER L"\\" LUMBEK_PICTURE_FOLDER);
    pLibrary->libraryPath = pLibrary->basePath + L"\\" LUMBEK_PLUGIN_FOLDER L"\\" LUMBEK_PICTURE_LIBRARY;
    picture_library::ProgressLine quiet(false);
    size_t nCharacters = 0;
    const picture_library::Outcome outcome = picture_library::BuildLibrary(
        {options.picturesFolder}, pLibrary->libraryPath, picture_library::BuildOptions{}, &quiet, &nCharacters);
    if (!outcome.ok) {
        pLibrary->problem = outcome.problems.empty() ? L"cannot build" : outcome.problems.front();
        return;
    }
    std::printf("(built a library of %zu pictures)\n\n", nCharacters);
    // The bytes of each position, read back the way the plug-in reads them.
    picture_library::LibraryReader library;
    if (!library.Open(pLibrary->libraryPath).ok) {
        pLibrary->problem = L"cannot read the library back";
        return;
    }
    for (size_t p = 0; p < library.Index().size(); ++p) {
        const pictures::LibraryLookup lookup = library.Picture(p);
        if (lookup.outcome != pictures::LookupOutcome::Found) {
            pLibrary->problem = L"a picture cannot be read back";
            return;
        }
        const auto* pBytes = static_cast<const unsigned char*>(lookup.pData);
        pLibrary->chars.push_back(static_cast<wchar_t>(library.Index()[p]));
        // Copies the bytes, so gifs stays usable after the local reader is gone. chars and gifs
        // grow together and share positions.
        pLibrary->gifs.emplace_back(pBytes, pBytes + lookup.nBytes);
    }
    pLibrary->ok = true;
}

}  // namespace

const BenchLibrary& GetBenchLibrary(const Options& options)
{
    static ScratchLibrary library;
    static bool built = false;
    if (!built) {
        // Set before building, so a failed build is not tried again. Options passed on later calls
        // have no effect.
        built = true;
        Build(options, &library);
    }
    return library;
}

void OpenLibraryLikeTheDialog(const BenchLibrary& library, CCompose* pDialog)
{
    pDialog->m_source.OpenLibrary(library.libraryPath.c_str());
}

void CloseLibraryLikeTheDialog(CCompose* pDialog)
{
    pDialog->m_source.Close();
}

HBITMAP DecodeGif(const std::vector<unsigned char>& gif)
{
    CScopedMovableBlock block = CopyToMovableBlock(gif.data(), gif.size());
    // The decoder takes over the block by move; a failed copy gives null instead of a bitmap.
    return block.IsValid() ? DecodePictureBlock(std::move(block), static_cast<DWORD>(gif.size())) : nullptr;
}

// Takes ownership of hBitmap, which the caller must not delete. The DC's previous bitmap is kept
// for the destructor to put back.
Surface::Surface(HBITMAP hBitmap) : m_hBitmap(hBitmap)
{
    m_hDC = CreateCompatibleDC(nullptr);
    m_hOld = SelectObject(m_hDC, m_hBitmap);
}

Surface::~Surface()
{
    // GDI does not delete a bitmap while it is selected into a DC, so the old one goes back first.
    SelectObject(m_hDC, m_hOld);
    DeleteDC(m_hDC);
    DeleteObject(m_hBitmap);
}

SIZE Surface::Size() const
{
    // Zeroed first, so a failed query reports a size of 0 by 0.
    BITMAP bm{};
    GetObjectW(m_hBitmap, sizeof(bm), &bm);
    return {bm.bmWidth, bm.bmHeight};
}

}  // namespace bench

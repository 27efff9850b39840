// LoadCharPicture from a picture library against decoding the same GIF bytes
// with the OLE picture loader alone.

#include "bench/sections.h"

#include <ole2.h>
#include <olectl.h>

#include <cstdio>

#include "bench/bench_files.h"
#include "dialog/lookup_dialog.h"
#include "framework/movable_block.h"

namespace bench {

namespace {

// A stream over a copy of one picture's bytes, rewound before each decode.
class PictureStream {
public:
    explicit PictureStream(const std::vector<unsigned char>& bytes) : m_nBytes(static_cast<LONG>(bytes.size()))
    {
        CScopedMovableBlock block = CopyToMovableBlock(bytes.data(), bytes.size());
        if (block.IsValid() && SUCCEEDED(CreateStreamOnHGlobal(block.Get(), TRUE, m_stream.Put())))
            static_cast<void>(block.Release());  // the stream frees it
    }

    CScopedComPtr<IPicture> Decode() const
    {
        CScopedComPtr<IPicture> picture;
        const LARGE_INTEGER zero{};
        if (!m_stream.IsValid() || FAILED(m_stream.Get()->Seek(zero, STREAM_SEEK_SET, nullptr)))
            return picture;
        if (FAILED(OleLoadPicture(m_stream.Get(), m_nBytes, FALSE, IID_IPicture,
                                  reinterpret_cast<void**>(picture.Put()))))
            picture.Reset();
        return picture;
    }

private:
    CScopedComPtr<IStream> m_stream;
    LONG m_nBytes;
};

}  // namespace

void PictureLoadingBench(const Options& options)
{
    const BenchLibrary& library = GetBenchLibrary(options);
    if (!library.ok) {
        std::printf("picture loading: no library (%ls)\n\n", library.problem.c_str());
        return;
    }

    // Characters spread over the whole index.
    std::vector<CString> chars;
    std::vector<PictureStream> streams;
    for (size_t i = 0; i < library.chars.size(); i += library.chars.size() / 64) {
        chars.push_back(CString(library.chars[i], 1));
        streams.emplace_back(library.gifs[i]);
    }

    HWND hHost = CreateWindowExW(0, L"STATIC", L"bench host", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    CCompose dialog;
    dialog.m_hHostWnd = hHost;
    dialog.m_strBasePath = library.basePath.c_str();
    // What OnInitDialog prepares: the library mapped as data and a copy of its index.
    OpenLibraryLikeTheDialog(library, &dialog);

    size_t next = 0;
    Comparison load;
    load.title = "picture loading, 64x64 GIF from a library of 3,755 (per picture)";
    load.nCallsPerRepetition = 32;
    load.goal = 1.3;
    load.contenders.push_back({"CCompose::LoadCharPicture", [&] {
                                   dialog.m_strChar = chars[next];
                                   next = (next + 1) % chars.size();
                                   Consume(dialog.LoadCharPicture() ? 1 : 0);
                               }});
    load.contenders.push_back({"OleLoadPicture alone", [&] {
                                   const CScopedComPtr<IPicture> picture = streams[next].Decode();
                                   next = (next + 1) % chars.size();
                                   Consume(picture.IsValid() ? 1 : 0);
                               }});
    // The holder's own copy of the decoded bitmap, alone.
    load.contenders.push_back({"OleLoadPicture + CopyImage of its bitmap", [&] {
                                   const CScopedComPtr<IPicture> picture = streams[next].Decode();
                                   next = (next + 1) % chars.size();
                                   OLE_HANDLE hHandle = 0;
                                   if (picture.IsValid() && SUCCEEDED(picture.Get()->get_Handle(&hHandle))) {
                                       HANDLE hBitmap = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(hHandle));
                                       HANDLE hCopy = CopyImage(hBitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
                                       Consume(hCopy != nullptr ? 1 : 0);
                                       DeleteObject(hCopy);
                                   }
                               }});
    Run(load, options);

    CloseLibraryLikeTheDialog(&dialog);
    DestroyWindow(hHost);
}

}  // namespace bench

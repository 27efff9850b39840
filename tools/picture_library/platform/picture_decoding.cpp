#include "tools/picture_library/platform/picture_decoding.h"

#include <windows.h>
#include <wincodec.h>

#include <algorithm>

#include "framework/scoped_handle.h"
#include "tools/picture_library/support/parallel_work.h"

namespace picture_library {
namespace {

constexpr unsigned kMaxThreads = 16;
// Pixels are copied out a band of rows at a time: the decode is complete,
// its memory bounded by the band.
constexpr UINT kBandBytes = 1u << 20;
constexpr UINT kPixelBytes = 4;

// The decoder's work is the processor's: one thread each.
unsigned DecodingThreads()
{
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    return std::min<unsigned>(system.dwNumberOfProcessors, kMaxThreads);
}

// The calling thread joins the process's multithreaded apartment for the
// decodes; the threads that decode, created while it exists, belong to it
// too, and share its one factory (the imaging component is free-threaded).
class ProcessApartment {
public:
    ProcessApartment() : m_bJoined(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ~ProcessApartment()
    {
        if (m_bJoined)
            CoUninitialize();
    }
    ProcessApartment(const ProcessApartment&) = delete;
    ProcessApartment& operator=(const ProcessApartment&) = delete;
    bool Joined() const { return m_bJoined; }

private:
    bool m_bJoined;
};

// Decodes the first frame into 32-bit pixels, all of them, as a bitmap of
// it would hold them.
bool DecodesFirstFrame(IWICImagingFactory* pFactory, const PictureBytes& picture)
{
    CScopedComPtr<IWICStream> stream;
    CScopedComPtr<IWICBitmapDecoder> decoder;
    CScopedComPtr<IWICBitmapFrameDecode> frame;
    CScopedComPtr<IWICFormatConverter> converter;
    UINT nWidth = 0;
    UINT nHeight = 0;
    if (FAILED(pFactory->CreateStream(stream.Put())) ||
        FAILED(stream.Get()->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(picture.pData)),
                                                  static_cast<DWORD>(picture.nBytes))) ||
        FAILED(
            pFactory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Put())) ||
        FAILED(decoder.Get()->GetFrame(0, frame.Put())) || FAILED(pFactory->CreateFormatConverter(converter.Put())) ||
        FAILED(converter.Get()->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                           0.0, WICBitmapPaletteTypeCustom)) ||
        FAILED(converter.Get()->GetSize(&nWidth, &nHeight)) || nWidth == 0 || nHeight == 0)
        return false;
    // The checks before a decode bound the width (pictures::kMaxPictureSide).
    const UINT nStride = nWidth * kPixelBytes;
    const UINT nBandRows = std::max<UINT>(1, kBandBytes / nStride);
    std::vector<BYTE> band(static_cast<size_t>(nStride) * nBandRows);
    for (UINT y = 0; y < nHeight; y += nBandRows) {
        const WICRect rows = {0, static_cast<INT>(y), static_cast<INT>(nWidth),
                              static_cast<INT>(std::min(nBandRows, nHeight - y))};
        if (FAILED(converter.Get()->CopyPixels(&rows, nStride, static_cast<UINT>(band.size()), band.data())))
            return false;
    }
    return true;
}

}  // namespace

std::vector<bool> DecodeEach(const std::vector<PictureBytes>& pictures, ProgressLine* pProgress)
{
    if (pictures.empty())
        return {};
    const ProcessApartment apartment;
    CScopedComPtr<IWICImagingFactory> factory;
    if (!apartment.Joined() ||
        FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.Put()))))
        throw ToolFailure(L"the system's picture decoder cannot be started");
    std::vector<char> decoded(pictures.size(), 0);
    RunInParallel(
        pictures.size(), DecodingThreads(), false,
        [&](size_t i) {
            decoded[i] = pictures[i].nBytes <= MAXDWORD && DecodesFirstFrame(factory.Get(), pictures[i]) ? 1 : 0;
            return true;
        },
        pProgress);
    return std::vector<bool>(decoded.begin(), decoded.end());
}

}  // namespace picture_library

// What the decoder is given, and pictures at the bound:
//   checks: the checks before a decode (the block walk, the first frame's
//     LZW check and the canonical stream) against OleLoadPicture alone, on
//     the same 64x64 pictures;
//   bound: a picture of kMaxPictureSide x kMaxPictureSide noise, looked up
//     (read, checked, decoded) and repainted in the pane, against one
//     OleLoadPicture and one BitBlt of the pane's size.

#include "bench/sections.h"

#include <ole2.h>
#include <olectl.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "dialog/lookup_dialog.h"
#include "framework/movable_block.h"
#include "pictures/picture_check.h"
#include "tests/pictures/lzw_codes.h"
#include "tests/support/paths.h"

namespace bench {

namespace {

// One decode of the bytes by the platform's loader alone.
bool OleDecode(const std::vector<unsigned char>& bytes)
{
    CScopedMovableBlock block = CopyToMovableBlock(bytes.data(), bytes.size());
    CScopedComPtr<IStream> stream;
    if (!block.IsValid() || FAILED(CreateStreamOnHGlobal(block.Get(), TRUE, stream.Put())))
        return false;
    (void)block.Release();  // the stream frees it
    CScopedComPtr<IPicture> picture;
    return SUCCEEDED(OleLoadPicture(stream.Get(), static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                                    reinterpret_cast<void**>(picture.Put()))) &&
           picture.IsValid();
}

// A GIF of side x side pixels of noise over 256 colours, its codes all
// literal: the most data a picture of that size holds.
std::vector<unsigned char> NoiseGif(unsigned nSide)
{
    // Writes the file front to back: header, screen size, palette, one image block, trailer. Sizes
    // are stored in 16 bits, so nSide must not exceed 65535.
    std::string gif = "GIF89a";
    // GIF stores 16-bit values low byte first: 300, which is 0x012C, goes out as 2C 01.
    auto word = [&](unsigned v) {
        gif += static_cast<char>(v & 0xFF);
        gif += static_cast<char>(v >> 8);
    };
    word(nSide);
    word(nSide);
    // The length 3 is needed because the literal holds zero bytes; without it the string would end
    // after the first byte. That first byte announces a global palette of 256 colours, which the
    // loop below must fill exactly.
    gif += std::string("\xF7\0\0", 3);
    // The casts keep the low 8 bits. For i = 100 the entry is 100, 155 and 188, since 700 - 512 =
    // 188. Red equals i, so no two entries are the same.
    for (unsigned i = 0; i < 256; ++i)
        gif += std::string{static_cast<char>(i), static_cast<char>(255 - i), static_cast<char>(i * 7)};
    gif += '\x2C';
    word(0);
    word(0);
    word(nSide);
    word(nSide);
    gif += '\0';
    gif += '\x08';
    // The fixed seed gives the same pixels on each run, which keeps timings comparable between
    // runs.
    std::mt19937 rng(7);
    // With 8-bit pixels the codes 0 to 255 stand for the colours themselves, 256 clears the
    // decoder's table and 257 ends the data. The list must open with the clear code and close with
    // the end code.
    std::vector<unsigned> codes = {256};
    // Widening nSide to size_t before multiplying keeps the product from being computed in 32 bits
    // on a 64-bit build.
    for (size_t i = 0; i < size_t{nSide} * nSide; ++i)
        codes.push_back(rng() & 0xFF);
    codes.push_back(257);
    gif += pictures_test::PackLzwCodes(8, codes);
    gif += '\x3B';
    return std::vector<unsigned char>(gif.begin(), gif.end());
}

// The contenders take turns through one sample of pictures and share the cursor next, so a
// contender starts where the one before it stopped. The sample holds pointers into the library,
// which must therefore outlive the run.
void ChecksAgainstTheDecoder(const BenchLibrary& library, const Options& options)
{
    std::vector<const std::vector<unsigned char>*> gifs;
    // Samples the library evenly instead of taking its first pictures. With 3,755 pictures the
    // step is 58, giving indexes 0, 58 and so on up to 3712, which makes 65 pictures.
    for (size_t i = 0; i < library.gifs.size(); i += library.gifs.size() / 64)
        gifs.push_back(&library.gifs[i]);
    // Allocated once, outside the timed code, and capped at 1 MiB even if the picture limit is
    // higher.
    std::vector<unsigned char> out(pictures::kMaxPictureBytes < (1u << 20) ? pictures::kMaxPictureBytes : 1u << 20);
    size_t next = 0;
    Comparison checks;
    checks.title = "checks before a decode vs the decode, 64x64 GIF from the sample library (per picture)";
    checks.nCallsPerRepetition = 64;
    checks.goal = 0.2;
    checks.contenders.push_back({"ProvePictureData: walk, bounds, LZW check", [&] {
                                     const auto& gif = *gifs[next];
                                     next = (next + 1) % gifs.size();
                                     Consume(static_cast<long long>(
                                         pictures::ProvePictureData(gif.data(), gif.size()).nDecoderBytes));
                                 }});
    checks.contenders.push_back({"OleLoadPicture alone", [&] {
                                     const auto& gif = *gifs[next];
                                     next = (next + 1) % gifs.size();
                                     Consume(OleDecode(gif) ? 1 : 0);
                                 }});
    checks.contenders.push_back({"ProvePictureData + the canonical stream written", [&] {
                                     const auto& gif = *gifs[next];
                                     next = (next + 1) % gifs.size();
                                     const pictures::PictureProof proof =
                                         pictures::ProvePictureData(gif.data(), gif.size());
                                     // WriteDecoderData gets no buffer size, so the fit is tested
                                     // here first. A refused picture, or one too large for out,
                                     // skips the write and is timed for its proof alone.
                                     if (proof.refusal == pictures::PictureRefusal::None &&
                                         proof.nDecoderBytes <= out.size())
                                         pictures::WriteDecoderData(gif.data(), proof, out.data());
                                     Consume(out[0]);
                                 }});
    Run(checks, options);
}

void PictureAtTheBound(const Options& options)
{
    const std::vector<unsigned char> gif = NoiseGif(pictures::kMaxPictureSide);
    test_support::ScratchFolder base;
    const std::wstring folder = base.Path() + L"\\plugin\\compose";
    if (!CreateDirectoryW((base.Path() + L"\\plugin").c_str(), nullptr) || !CreateDirectoryW(folder.c_str(), nullptr) ||
        !test_support::WriteFileBytes(folder + L"\\\u4E00.gif",
                                      std::string(gif.begin(), gif.end()))) {
        std::printf("bound: cannot write the picture\n\n");
        return;
    }
    HWND hHost = CreateWindowExW(0, L"STATIC", L"bench host", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    CCompose dialog;
    dialog.m_hHostWnd = hHost;
    dialog.m_strBasePath = base.Path().c_str();
    dialog.m_bFolderMode = true;
    dialog.m_strChar = L"\u4E00";

    Comparison lookup;
    lookup.title = "a " + std::to_string(pictures::kMaxPictureSide) + "x" + std::to_string(pictures::kMaxPictureSide) +
                   " noise GIF (" + std::to_string(gif.size() / 1024) + " KiB): one lookup (goal: 100 ms)";
    lookup.nRepetitions = 15;
    lookup.contenders.push_back({"CCompose::LoadCharPicture from the folder", [&] {
                                     Consume(dialog.LoadCharPicture() ? 1 : 0);
                                 }});
    lookup.contenders.push_back({"OleLoadPicture alone", [&] { Consume(OleDecode(gif) ? 1 : 0); }});
    Run(lookup, options);

    // The pane's size in the dialog as the template gives it at 96 dpi.
    constexpr SIZE kPane = {206, 166};
    dialog.LoadCharPicture();
    Surface pane(CreateBitmap(kPane.cx, kPane.cy, 1, 32, nullptr));
    Surface screen(CreateBitmap(kPane.cx, kPane.cy, 1, 32, nullptr));
    Comparison repaint;
    repaint.title = "the same picture: one repaint of the pane (goal: 20 ms)";
    repaint.nRepetitions = 15;
    repaint.contenders.push_back({"CPicturePane::PaintInto", [&] {
                                      CDC dc(pane.Dc());
                                      dialog.m_pane.PaintInto(dc, kPane);
                                  }});
    repaint.contenders.push_back({"one BitBlt of the pane's size", [&] {
                                      BitBlt(pane.Dc(), 0, 0, kPane.cx, kPane.cy, screen.Dc(), 0, 0, SRCCOPY);
                                  }});
    Run(repaint, options);
    DestroyWindow(hHost);
}

}  // namespace

void PictureChecksBench(const Options& options)
{
    const BenchLibrary& library = GetBenchLibrary(options);
    if (!library.ok) {
        std::printf("checks: no library (%ls)\n\n", library.problem.c_str());
        return;
    }
    ChecksAgainstTheDecoder(library, options);
}

// Needs no sample library, since the picture is generated; it can run where the checks section has
// to give up.
void PictureBoundBench(const Options& options)
{
    PictureAtTheBound(options);
}

}  // namespace bench

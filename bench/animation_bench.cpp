// The pane's animation: one frame step (decode, compose, then the paint's
// Draw) of a 64x64 stroke-order picture from the sample library against one
// Draw of a still picture of that size; what opening it costs, with the
// proof of every frame, against the walk alone; the memory an animation holds
// against one canvas of its logical screen; and, through bin/lumbek.dll in
// a real dialog, when 40 frames in turn are shown against when their
// delays say.

#include "bench/sections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/bench_files.h"
#include "dialog/lookup_dialog.h"
#include "dialog/pane_animation.h"
#include "image/image_holder.h"
#include "pictures/gif_frames.h"
#include "tests/support/host_harness.h"
#include "tests/support/paths.h"
#include "tests/support/process_memory.h"

namespace bench {

namespace {

// A stroke-order picture of the sample library, as the builder reads it.
std::vector<unsigned char> ReadAnimation(const Options& options, const wchar_t* pszName)
{
    const std::wstring path = options.picturesFolder + L"\\..\\library\\" + pszName;
    std::vector<unsigned char> data;
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return data;
    const DWORD nBytes = GetFileSize(hFile, nullptr);
    data.resize(nBytes);
    DWORD nRead = 0;
    if (nBytes == INVALID_FILE_SIZE || !ReadFile(hFile, data.data(), nBytes, &nRead, nullptr) || nRead != nBytes)
        data.clear();
    CloseHandle(hFile);
    return data;
}

HBITMAP MakePane(int width, int height)
{
    HDC hScreen = GetDC(nullptr);
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, width, height);
    ReleaseDC(nullptr, hScreen);
    return hBitmap;
}

// When each frame timer message reaches the dialog's thread (the thread
// that calls query): the frame it steps to is shown then.
std::vector<double>* g_pTimerTimes = nullptr;

LRESULT CALLBACK RecordFrameTimer(int nCode, WPARAM wParam, LPARAM lParam)
{
    const auto* pMsg = reinterpret_cast<const MSG*>(lParam);
    if (nCode == HC_ACTION && wParam == PM_REMOVE && pMsg->message == WM_TIMER &&
        pMsg->wParam == CPicturePane::kFrameTimer && g_pTimerTimes != nullptr)
        g_pTimerTimes->push_back(Seconds());
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

constexpr std::size_t kDriftFrames = 40;

// Plays the picture in the dialog, from a picture folder, and compares when
// frames 1 to 40 arrive with the sum of the delays before each.
void MeasureDrift(const std::vector<unsigned char>& gif)
{
    pictures::GifFrameReader reader;
    const test_support::PluginModule plugin;
    if (!reader.Open(gif.data(), gif.size()) || plugin.Query() == nullptr) {
        std::printf("animation drift: no animation or no plug-in\n\n");
        return;
    }
    // The frames in the order they play, over as many loops as 40 take.
    const std::vector<int> delays = reader.DelaysMs();
    std::vector<int> played;
    while (played.size() < kDriftFrames + 1)
        played.insert(played.end(), delays.begin(), delays.end());

    test_support::ScratchFolder base;
    const std::wstring folder = base.MakeFolder(L"plugin\\compose");
    HANDLE hFile = CreateFileW((folder + L"\\" + std::wstring(PictureFileStem(CString(L"\u6C38")).GetString()) + L".gif")
                                   .c_str(),
                               GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD nWritten = 0;
    const bool bWritten = hFile != INVALID_HANDLE_VALUE &&
                          WriteFile(hFile, gif.data(), static_cast<DWORD>(gif.size()), &nWritten, nullptr) &&
                          nWritten == gif.size();
    if (hFile != INVALID_HANDLE_VALUE)
        CloseHandle(hFile);
    if (!bWritten) {
        std::printf("animation drift: cannot write the picture folder\n\n");
        return;
    }

    std::vector<double> times;
    times.reserve(kDriftFrames * 2);
    g_pTimerTimes = &times;
    HHOOK hHook = SetWindowsHookExW(WH_GETMESSAGE, RecordFrameTimer, nullptr, GetCurrentThreadId());
    double opened = 0;
    test_support::HostWindow host;
    int nTotalMs = 0;
    for (std::size_t i = 0; i < kDriftFrames; ++i)
        nTotalMs += played[i];
    test_support::RunHostCall(
        [&] {
            opened = Seconds();
            return plugin.Query()(host.Hwnd(), L"\u6C38", "", base.Path().c_str());
        },
        [&](test_support::DialogDriver& driver) {
            test_support::DialogDriver::WaitUntil([&] { return false; }, static_cast<DWORD>(nTotalMs + 500));
            test_support::CloseWithEscape(driver);
        },
        static_cast<DWORD>(nTotalMs + 5000));
    UnhookWindowsHookEx(hHook);
    g_pTimerTimes = nullptr;
    if (times.size() < kDriftFrames) {
        std::printf("animation drift: only %zu frame timers arrived\n\n", times.size());
        return;
    }
    // Frame k (1-based) is due the sum of the delays of frames 0 to k - 1
    // after frame 0, whose own arrival is not seen: measured from frame 1.
    double due = times[0];
    double worst = 0;
    for (std::size_t k = 1; k < kDriftFrames; ++k) {
        due += played[k] / 1000.0;
        worst = std::max(worst, std::fabs(times[k] - due));
    }
    const double drift = times[kDriftFrames - 1] - due;
    std::printf("animation drift over %zu frames (%d ms of delays, %.0f ms after query was called): "
                "the last frame %+.1f ms from when its delays say, the worst frame %.1f ms\n\n",
                kDriftFrames, nTotalMs, (times[0] - opened) * 1000, drift * 1000, worst * 1000);
}

}  // namespace

void AnimationBench(const Options& options)
{
    const std::vector<unsigned char> gif = ReadAnimation(options, L"U+6C38.gif");
    const BenchLibrary& library = GetBenchLibrary(options);
    if (gif.empty() || !library.ok) {
        std::printf("animation: no stroke-order picture or still pictures\n\n");
        return;
    }
    const size_t nHeapBefore = test_support::HeapBusyBytes();
    std::unique_ptr<CPaneAnimation> pAnimation = CPaneAnimation::Create(gif.data(), gif.size());
    const size_t nHeapHeld = test_support::HeapBusyBytes() - nHeapBefore;
    if (pAnimation == nullptr) {
        std::printf("animation: U+6C38.gif does not play\n\n");
        return;
    }
    BITMAP canvas{};
    GetObjectW(pAnimation->Bitmap(), sizeof(canvas), &canvas);
    const size_t nCanvasBytes = static_cast<size_t>(canvas.bmWidthBytes) * canvas.bmHeight;
    std::printf("animation: a %ldx%ld stroke-order picture of %zu bytes, %zu frames: holds %zu heap bytes and a "
                "%zu-byte bitmap, %.2f canvases in all (the bound: 3)\n",
                canvas.bmWidth, canvas.bmHeight, gif.size(), pAnimation->Timeline().FrameCount(), nHeapHeld,
                nCanvasBytes, static_cast<double>(nHeapHeld + nCanvasBytes) / static_cast<double>(nCanvasBytes));

    const Surface still(DecodeGif(library.gifs[library.gifs.size() / 2]));
    constexpr int kPaneWidth = 316;
    constexpr int kPaneHeight = 88;
    Surface pane(MakePane(kPaneWidth, kPaneHeight));
    CDC dcPane(pane.Dc());
    const int cx = kPaneWidth - 2;
    const int cy = kPaneHeight - 2;

    CNivImage animated;
    animated.Attach(pAnimation->Bitmap(), IMG_BITMAP);
    animated.m_clrTransparent = pAnimation->TransparentColour();
    CNivImage stillImage;
    stillImage.Attach(still.Bitmap(), IMG_BITMAP);

    Comparison step;
    step.title = "a frame step of the animation (decode, compose, Draw) against one Draw of a 64x64 still";
    step.nCallsPerRepetition = 200;
    step.goal = 2.0;
    step.contenders.push_back({"frame step and Draw", [&] {
                                   if (!pAnimation->Step())
                                       pAnimation->Replay();
                                   animated.Draw(&dcPane, 1, 1, cx, cy, DRAW_CENTER | DRAW_TRANSPARENT);
                               }});
    step.contenders.push_back({"Draw of a still", [&] {
                                   stillImage.Draw(&dcPane, 1, 1, cx, cy, DRAW_CENTER | DRAW_TRANSPARENT);
                               }});
    step.contenders.push_back({"frame step alone", [&] {
                                   if (!pAnimation->Step())
                                       pAnimation->Replay();
                               }});
    Run(step, options);

    // What proving every frame before the first shows costs, once a lookup.
    Comparison proof;
    proof.title = "opening the animation: the walk and every frame's proof against the walk alone (per open)";
    proof.nCallsPerRepetition = 200;
    proof.contenders.push_back({"GifFrameReader::Open (walk and proof)", [&] {
                                    pictures::GifFrameReader reader;
                                    Consume(reader.Open(gif.data(), gif.size()) ? reader.ProvenCount() : 0);
                                }});
    proof.contenders.push_back({"GifFrameReader::IsAnimation (the walk)", [&] {
                                    Consume(pictures::GifFrameReader::IsAnimation(gif.data(), gif.size()) ? 1 : 0);
                                }});
    Run(proof, options);
    SelectClipRgn(pane.Dc(), nullptr);
    animated.Attach(nullptr, 0);
    stillImage.Attach(nullptr, 0);
    pAnimation.reset();

    MeasureDrift(gif);
}

}  // namespace bench

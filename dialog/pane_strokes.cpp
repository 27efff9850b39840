// The pane's stroke picture: played stroke by stroke on the frame timer at
// the display's pace while a stroke moves, with no timer while it stands;
// paused, resumed and replayed by a click as an animation is; drawn from
// its outlines at the DPI's own size; copied as a bitmap and as SVG.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "dialog/pane_clock.h"
#include "dialog/picture_pane.h"
#include "dialog/stroke_drawing.h"
#include "dialog/window_dpi.h"
#include "framework/movable_block.h"
#include "pictures/stroke_svg.h"
#include "pictures/stroke_transform.h"

void CPicturePane::ShowStrokes(const CString& strChar, PanePicture picture)
{
    StopAnimation();
    m_strStandIn.Empty();
    m_image.Attach(nullptr, 0);
    // The character's GIF, when it has one, is kept for copying only.
    m_hPictureData = std::move(picture.data);
    m_nPictureBytes = m_hPictureData.IsValid() ? picture.nBytes : 0;
    m_pStrokes = std::make_unique<pictures::StrokeAnimation>(std::move(picture.strokes));
    m_bOwnPictureShown = true;
    m_strNamed = strChar;
    PlayStrokes();
}

void CPicturePane::HoldStrokesAt(long long nElapsedMs)
{
    if (m_pStrokes == nullptr)
        return;
    const long long nNowMs = NowMs();
    pictures::StrokeTimeline& timeline = m_pStrokes->Timeline();
    timeline.Play(nNowMs - std::max<long long>(0, nElapsedMs));
    if (GetSafeHwnd() != nullptr)
        ::KillTimer(GetSafeHwnd(), kFrameTimer);
    m_bCounting = true;
    // Held at or past its end the play has ended, as by itself: the whole
    // character, with no counter.
    if (timeline.Ended(nNowMs)) {
        Invalidate();
        Name(m_strNamed);
        return;
    }
    PauseStrokes(nNowMs);
}

// The timer is due at the timeline's next change: a frame later while a
// stroke moves, the next stroke's start during the pause between strokes.
void CPicturePane::ScheduleStrokeFrame()
{
    if (m_pStrokes == nullptr || GetSafeHwnd() == nullptr)
        return;
    const long long nNowMs = NowMs();
    const long long nNextMs = m_pStrokes->Timeline().NextChangeMs(nNowMs);
    if (nNextMs < 0) {
        ::KillTimer(GetSafeHwnd(), kFrameTimer);
        return;
    }
    const long long nWaitMs = std::clamp<long long>(nNextMs - nNowMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    ::SetTimer(GetSafeHwnd(), kFrameTimer, static_cast<UINT>(nWaitMs), nullptr);
}

void CPicturePane::OnStrokeTimer()
{
    // The paint asks the timeline where it stands at its own time.
    Invalidate();
    ScheduleStrokeFrame();
}

void CPicturePane::OnStrokeClick()
{
    pictures::StrokeTimeline& timeline = m_pStrokes->Timeline();
    const long long nNowMs = NowMs();
    if (timeline.Running(nNowMs))
        PauseStrokes(nNowMs);
    else if (timeline.Ended(nNowMs))
        PlayStrokes();
    else
        ResumeStrokes();
}

void CPicturePane::PaintStrokesInto(CDC& dc, const RECT& rcInner, UINT nDpi)
{
    // Out of GDI objects nothing is drawn over the hatch: the next paint
    // tries again.
    StrokeLook look;
    look.bRadicalInColour = m_settings.bRadicalColour;
    look.grid = m_settings.grid == WritingGrid::Tian ? pictures::GridLines::Tian
                : m_settings.grid == WritingGrid::Mi ? pictures::GridLines::Mi
                                                     : pictures::GridLines::None;
    static_cast<void>(DrawStrokes(dc, rcInner, m_pStrokes->Strokes(), m_pStrokes->ProgressAt(NowMs()), nDpi, look));
    PaintCounterInto(dc, rcInner, nDpi);
}

UINT CPicturePane::ShownDpi() const
{
    if (m_nDpi != 0)
        return m_nDpi;
    return m_stPicture.GetSafeHwnd() != nullptr ? WindowDpi(::GetParent(m_stPicture)) : USER_DEFAULT_SCREEN_DPI;
}

int CPicturePane::ShownStrokeSide() const
{
    RECT rc = m_rcPicture;
    if (m_stPicture.GetSafeHwnd() != nullptr)
        ::GetClientRect(m_stPicture, &rc);
    const UINT nDpi = ShownDpi();
    const int w = rc.right - rc.left - 2;
    const int h = rc.bottom - rc.top - 2;
    if (w <= 0 || h <= 0)
        return ScaleToDpi(pictures::kStrokeFramePixelsAt96, nDpi);
    const pictures::FrameToPixels transform = pictures::PaneTransform(w, h, static_cast<int>(nDpi));
    return std::max(1, static_cast<int>(std::lround(transform.scale * pictures::kStrokeFrameUnits)));
}

CScopedMovableBlock CPicturePane::MakeStrokeDib(int nSide) const
{
    if (m_pStrokes == nullptr || nSide <= 0 || nSide > pictures::kMaxRasterSide)
        return CScopedMovableBlock();
    // Painted on white in a top-down buffer of the painter's own form, then
    // packed bottom-up in 24 bits, as the GIF's copy is.
    const size_t nSideBytes = static_cast<size_t>(nSide);
    std::unique_ptr<std::uint8_t[]> pPixels(new (std::nothrow) std::uint8_t[nSideBytes * nSideBytes * 4]);
    if (pPixels == nullptr)
        return CScopedMovableBlock();
    std::memset(pPixels.get(), 0xFF, nSideBytes * nSideBytes * 4);
    pictures::BgraBuffer buffer;
    buffer.pPixels = pPixels.get();
    buffer.nWidth = nSide;
    buffer.nHeight = nSide;
    buffer.nStride = nSideBytes * 4;
    pictures::FrameToPixels transform;
    transform.scale = static_cast<float>(nSide) / static_cast<float>(pictures::kStrokeFrameUnits);
    if (!pictures::PaintStrokes(m_pStrokes->Strokes(), transform, m_pStrokes->Whole(), pictures::StrokeColours{},
                                buffer))
        return CScopedMovableBlock();

    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = nSide;
    header.biHeight = nSide;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    const size_t nStride = (nSideBytes * 3 + 3) & ~static_cast<size_t>(3);
    header.biSizeImage = static_cast<DWORD>(nStride * nSideBytes);
    return MakeMovableBlock(sizeof(header) + header.biSizeImage, [&](void* pBlock) {
        auto* pOut = static_cast<std::uint8_t*>(pBlock);
        std::memcpy(pOut, &header, sizeof(header));
        pOut += sizeof(header);
        std::memset(pOut, 0, header.biSizeImage);
        for (size_t y = 0; y < nSideBytes; ++y) {
            const std::uint8_t* pRow = pPixels.get() + (nSideBytes - 1 - y) * nSideBytes * 4;
            std::uint8_t* pOutRow = pOut + y * nStride;
            for (size_t x = 0; x < nSideBytes; ++x)
                std::memcpy(pOutRow + x * 3, pRow + x * 4, 3);
        }
        return true;
    });
}

CScopedMovableBlock CPicturePane::MakeStrokeSvg(int nSide) const
{
    if (m_pStrokes == nullptr)
        return CScopedMovableBlock();
    const std::string svg = pictures::WriteStrokeSvg(m_pStrokes->Strokes(), std::max(1, nSide), 0x000000);
    return CopyToMovableBlock(svg.data(), svg.size());
}

#include "dialog/pane_animation.h"

#include <new>

std::unique_ptr<CPaneAnimation> CPaneAnimation::Create(const void* pData, size_t nBytes)
{
    // Built without exceptions escaping: the caller runs inside a window
    // message, and no memory for an animation only means a still picture.
    std::unique_ptr<CPaneAnimation> pAnimation(new (std::nothrow) CPaneAnimation);
    if (pAnimation == nullptr)
        return nullptr;
    try {
        if (!pAnimation->Build(pData, nBytes))
            return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return pAnimation;
}

CPaneAnimation::~CPaneAnimation() = default;

bool CPaneAnimation::Build(const void* pData, size_t nBytes)
{
    const auto* pBytes = static_cast<const std::uint8_t*>(pData);
    if (!pictures::GifFrameReader::IsAnimation(pBytes, nBytes))
        return false;
    m_data.assign(pBytes, pBytes + nBytes);
    if (!m_reader.Open(m_data.data(), m_data.size()))
        return false;

    const int width = m_reader.ScreenWidth();
    const int height = m_reader.ScreenHeight();
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    if (!m_canvas.CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits) || pBits == nullptr)
        return false;
    // Rows of a 32-bpp DIB have no padding; each pixel is blue, green, red,
    // 0: the compositor's 0x00RRGGBB in memory order.
    m_pPixels = static_cast<std::uint32_t*>(pBits);

    pictures::FrameImage first;
    if (!m_reader.Decode(0, first))
        return false;
    const std::uint32_t key = pictures::KeyColour(first);
    auto decode = [this](std::size_t nFrame, pictures::FrameImage& frame) { return m_reader.Decode(nFrame, frame); };
    m_pPlayer = std::make_unique<pictures::AnimationPlayer>(
        decode, width, height, key, pictures::AnimationTimeline(m_reader.DelaysMs(), m_reader.LoopCount()), m_pPixels);
    ::GdiFlush();
    return m_pPlayer->Start();
}

COLORREF CPaneAnimation::TransparentColour() const
{
    const std::uint32_t key = m_pPlayer->Compositor().Key();
    return RGB((key >> 16) & 0xFF, (key >> 8) & 0xFF, key & 0xFF);
}

bool CPaneAnimation::Step()
{
    // GDI may still be drawing from the bitmap; its bits are written next.
    ::GdiFlush();
    return m_pPlayer->Step();
}

bool CPaneAnimation::Replay()
{
    ::GdiFlush();
    return m_pPlayer->Replay();
}

void CPaneAnimation::SkipToEnd()
{
    ::GdiFlush();
    m_pPlayer->SkipToEnd();
}

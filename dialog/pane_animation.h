#pragma once
// The pane's animation: a GIF of more than one frame, composed frame by
// frame into a bitmap that the pane draws as it draws a still picture.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/gdi_objects.h"
#include "pictures/animation_player.h"
#include "pictures/gif_frames.h"

class CPaneAnimation {
public:
    // An animation of the picture data, or null: one frame, a logical screen
    // past pictures::kMaxAnimatedScreen, a first frame that does not decode,
    // or no memory. The data is copied; frames are decoded one at a time.
    static std::unique_ptr<CPaneAnimation> Create(const void* pData, size_t nBytes);
    ~CPaneAnimation();
    CPaneAnimation(const CPaneAnimation&) = delete;
    CPaneAnimation& operator=(const CPaneAnimation&) = delete;

    // The canvas: a 32-bpp top-down DIB section of the logical screen,
    // owned here; the pane borrows it while the animation lives.
    HBITMAP Bitmap() const { return static_cast<HBITMAP>(m_canvas.GetSafeHandle()); }
    // The colour that shows the hatch: the first frame's top-left pixel.
    COLORREF TransparentColour() const;

    pictures::AnimationTimeline& Timeline() { return m_pPlayer->Timeline(); }
    // Each changes the canvas; true when it did.
    bool Step();
    bool Replay();
    void SkipToEnd();

private:
    CPaneAnimation() = default;
    bool Build(const void* pData, size_t nBytes);

    std::vector<std::uint8_t> m_data;
    pictures::GifFrameReader m_reader;
    CBitmap m_canvas;
    std::uint32_t* m_pPixels = nullptr;
    std::unique_ptr<pictures::AnimationPlayer> m_pPlayer;
};

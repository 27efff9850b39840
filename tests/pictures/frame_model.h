#pragma once
// Small frame sequences and an independent model of how they compose, for
// the compositor's tests and the frame reader's.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictures/frame_compositor.h"

namespace frame_model {

using pictures::Disposal;

constexpr std::uint32_t kKey = 0x00FFF4D6;
// Two colour tables: a global one, and a local one of other colours.
// Constant data, so that a table of cases built while the program starts
// (in any file, in any order) already sees them.
inline constexpr std::array<std::uint32_t, 4> kGlobal = {0x00FFF4D6, 0x00181C48, 0x00C00000, 0x0000A000};
inline constexpr std::array<std::uint32_t, 8> kLocal = {0x00102030, 0x00405060, 0x00708090, 0x00A0B0C0,
                                                        0x00D0E0F0, 0x00111111, 0x00222222, 0x00333333};

// One of the two tables, borrowed.
struct ColourTable {
    const std::uint32_t* colours;
    std::size_t nColours;
    std::size_t size() const { return nColours; }
    const std::uint32_t* data() const { return colours; }
    const std::uint32_t* begin() const { return colours; }
    const std::uint32_t* end() const { return colours + nColours; }
    std::uint32_t operator[](std::size_t i) const { return colours[i]; }
};

struct TestFrame {
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;
    Disposal disposal = Disposal::None;
    int transparent = pictures::kNoTransparency;
    bool interlaced = false;
    bool local = false;
    std::vector<std::uint8_t> indices;  // in the data's row order
    int delayHundredths = 50;

    ColourTable Table() const { return local ? ColourTable{kLocal.data(), kLocal.size()} : ColourTable{kGlobal.data(), kGlobal.size()}; }
    pictures::FrameImage Image() const;
};

// A frame of w x h at (x, y) whose indices run through every value of its
// table and one past it, from a seed, so that neighbouring frames differ.
TestFrame F(int x, int y, int w, int h, Disposal disposal, int transparent = pictures::kNoTransparency,
            bool interlaced = false, bool local = false, int seed = 1);

// The model: every frame's rows placed by walking the interlace passes,
// every pixel tested against the screen on its own, and restoring to the
// previous state done from a snapshot of the whole canvas.
std::vector<std::uint32_t> ModelAfter(int w, int h, const std::vector<TestFrame>& frames, std::size_t last);

struct CompositionCase {
    const char* name;
    int width;
    int height;
    std::vector<TestFrame> frames;
};

// Each disposal, offsets, local tables, transparency, interlacing, frames
// past and wholly outside the screen.
const std::vector<CompositionCase>& CompositionCases();

}  // namespace frame_model

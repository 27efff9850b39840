#pragma once
// A picture's size as its data declares it, and whether the dialog's pane
// at 96 DPI shows it whole.

#include <cstddef>
#include <string>

namespace picture_library {

struct PictureSize {
    unsigned width = 0;
    unsigned height = 0;  // both 0: not known
};

// GIF: its logical screen; PNG: IHDR; BMP: its info header (a bottom-up
// height as its magnitude). For data that has passed CheckPictureData.
PictureSize SizeOfPicture(const void* pData, size_t nBytes);

// Wider or taller than the pane's picture area at 96 DPI.
bool CutOffByThePane(const PictureSize& size);

// "64 x 64"
std::wstring SizeText(const PictureSize& size);

}  // namespace picture_library

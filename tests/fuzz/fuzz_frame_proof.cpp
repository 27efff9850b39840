// The proof of an animation's frames from arbitrary bytes: what it proves
// decodes, within each frame's colour table; what it refuses is never
// decoded; it stays within its budget of pixels; and it refuses a frame by
// the same rule as the check of the first frame that the still decoder is
// given.

#include <cstddef>
#include <cstdint>

#include "pictures/gif_frames.h"
#include "pictures/picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, size_t nBytes)
{
    pictures::GifFrameReader reader;
    if (!reader.Open(pData, nBytes))
        return 0;
    const std::size_t nProven = reader.ProvenCount();
    if (nProven > reader.FrameCount())
        __builtin_trap();
    std::size_t nPixels = 0;
    for (std::size_t n = 0; n < reader.FrameCount(); ++n) {
        pictures::FrameImage image;
        const bool bDecoded = reader.Decode(n, image);
        if (bDecoded != (n < nProven))
            __builtin_trap();
        if (!bDecoded)
            continue;
        if (image.nColours == 0 || image.nColours > pictures::kMaxGifColours || image.width < 0 || image.height < 0)
            __builtin_trap();
        const std::size_t nFramePixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
        nPixels += nFramePixels;
        for (std::size_t i = 0; i < nFramePixels; ++i) {
            if (image.indices[i] >= image.nColours)
                __builtin_trap();
        }
    }
    if (nPixels > pictures::kMaxProvenPixels)
        __builtin_trap();
    // The check names the first refused frame as where the play stops.
    const pictures::PlayCheck check = pictures::CheckPlay(pData, nBytes);
    if (nProven < reader.FrameCount() && check.nFrame != nProven)
        __builtin_trap();
    if (nProven == reader.FrameCount() &&
        (check.problem == pictures::PlayProblem::FrameDamaged || check.problem == pictures::PlayProblem::FrameTooLarge))
        __builtin_trap();
    // The first frame: proven here exactly when the picture check, which
    // proves what the still decoder gets, proves it (when the check gets
    // that far, and the frame fits the screen, which only the reader asks).
    const pictures::PictureProof proof = pictures::ProvePictureData(pData, nBytes);
    const bool bCheckedFirstFrame = proof.refusal == pictures::PictureRefusal::None ||
                                    proof.refusal == pictures::PictureRefusal::DamagedImageData ||
                                    proof.refusal == pictures::PictureRefusal::NoColourTable;
    if (bCheckedFirstFrame && reader.FitsTheScreen(0) &&
        (nProven >= 1) != (proof.refusal == pictures::PictureRefusal::None))
        __builtin_trap();
    return 0;
}

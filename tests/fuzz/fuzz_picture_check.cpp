// The picture checks, the GIF block walker under them and the canonical
// stream over arbitrary data: whatever they prove, the stream written for
// the decoder is proven again as it is, to the same size, with one frame.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictures/gif_blocks.h"
#include "pictures/picture_check.h"

namespace {

struct FrameCount : pictures::GifVisitor {
    size_t nFrames = 0;
    bool OnFrameData(const pictures::GifFrame&) override
    {
        ++nFrames;
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, size_t nBytes)
{
    const pictures::PictureProof proof = pictures::ProvePictureData(pData, nBytes);
    if (proof.refusal != pictures::CheckPictureData(pData, nBytes))
        __builtin_trap();
    if (proof.refusal != pictures::PictureRefusal::None)
        return 0;
    if (proof.nDecoderBytes == 0 || proof.nDecoderBytes > nBytes + 16)
        __builtin_trap();
    std::vector<std::uint8_t> stream(proof.nDecoderBytes);
    pictures::WriteDecoderData(pData, proof, stream.data());
    const pictures::PictureProof again = pictures::ProvePictureData(stream.data(), stream.size());
    if (again.refusal != pictures::PictureRefusal::None || again.nDecoderBytes != stream.size())
        __builtin_trap();
    if (proof.bGif) {
        FrameCount frames;
        if (pictures::WalkGif(stream.data(), stream.size(), frames) != pictures::GifWalk::Trailer ||
            frames.nFrames != 1)
            __builtin_trap();
    }
    return 0;
}

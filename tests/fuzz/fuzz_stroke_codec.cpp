// The decoder of the stored stroke form over arbitrary bytes: what it
// accepts keeps the limits, codes again to the same strokes and, written as
// a stroke file, reads back to them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pictures/stroke_codec.h"
#include "pictures/stroke_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, size_t nBytes)
{
    pictures::CharStrokes strokes;
    if (pictures::DecodeStrokes(pData, nBytes, &strokes) != pictures::StrokeRefusal::None) {
        if (!strokes.strokes.empty() || !strokes.radicalStrokes.empty())
            __builtin_trap();
        return 0;
    }
    if (pictures::CheckStrokes(strokes) != pictures::StrokeRefusal::None)
        __builtin_trap();
    const std::vector<std::uint8_t> coded = pictures::EncodeStrokes(strokes);
    if (coded.size() > nBytes)
        __builtin_trap();  // the coarsest step and the shortest varints
    pictures::CharStrokes decoded;
    if (pictures::DecodeStrokes(coded.data(), coded.size(), &decoded) != pictures::StrokeRefusal::None ||
        decoded != strokes)
        __builtin_trap();
    const std::string text = pictures::WriteStrokeJson(strokes);
    pictures::CharStrokes reread;
    if (pictures::ReadStrokeJson(text.data(), text.size(), &reread) != pictures::StrokeRefusal::None ||
        reread != strokes)
        __builtin_trap();
    return 0;
}

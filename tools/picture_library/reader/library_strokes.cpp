#include "tools/picture_library/reader/library_strokes.h"

#include "tools/picture_library/support/utf16_text.h"

namespace picture_library {

std::wstring DescribeStrokes(const StrokeLookup& lookup)
{
    switch (lookup.state) {
    case StrokeState::None:
    case StrokeState::Proved:
        break;
    case StrokeState::Outside:
        return L"damaged: its strokes' entry or data lies outside the library's resources";
    case StrokeState::Refused:
        return L"its strokes will not show (" + Utf16FromUtf8(pictures::StrokeRefusalText(lookup.refusal)) + L")";
    }
    return std::wstring();
}

}  // namespace picture_library

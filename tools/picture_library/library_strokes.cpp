#include "tools/picture_library/library_strokes.h"

#include "pictures/library_format.h"
#include "pictures/stroke_codec.h"
#include "tools/picture_library/utf16_text.h"

namespace picture_library {

StrokeLookup LookUpStrokes(const pictures::LibraryResources& library, size_t nPosition)
{
    StrokeLookup lookup;
    if (!pictures::HasPictureResourceId(nPosition))
        return lookup;
    const pictures::ResourceBytes found = library.Find(pictures::PictureResourceId(nPosition), pictures::kStrokeType);
    switch (found.state) {
    case pictures::ResourceState::Missing:
        return lookup;
    case pictures::ResourceState::Outside:
        lookup.state = StrokeState::Outside;
        return lookup;
    case pictures::ResourceState::Found:
        break;
    }
    lookup.refusal = pictures::DecodeStrokes(found.pData, found.nBytes, &lookup.strokes);
    lookup.state = lookup.refusal == pictures::StrokeRefusal::None ? StrokeState::Proved : StrokeState::Refused;
    return lookup;
}

std::wstring DescribeStrokes(const StrokeLookup& lookup)
{
    switch (lookup.state) {
    case StrokeState::None:
    case StrokeState::Proved:
        break;
    case StrokeState::Outside:
        return L"its strokes' data lies outside the file";
    case StrokeState::Refused:
        return L"its strokes will not show (" + Utf16FromUtf8(pictures::StrokeRefusalText(lookup.refusal)) + L")";
    }
    return std::wstring();
}

}  // namespace picture_library

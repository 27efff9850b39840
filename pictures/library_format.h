#pragma once
// The picture-library format: a module whose resources carry the character
// index and one picture per indexed character. The plug-in, the builder,
// the tools, the tests and the benchmark all name it through this header;
// resource scripts include it too, so only macros stand outside
// RC_INVOKED.

// The index: resource IDR_CHAR_INDEX of type kCharIndexType, UTF-16 code
// units in ascending unsigned order, then one zero unit.
#define IDR_CHAR_INDEX 5000
// The picture of index position p: resource GIF_ID_BASE + p of type
// kPictureType (PictureResourceId). The character's strokes, when the
// library has them, are the resource of the same id of type kStrokeType.
#define GIF_ID_BASE 100

#ifndef RC_INVOKED

#include <cstddef>
#include <cstdint>

namespace pictures {

constexpr const wchar_t* kCharIndexType = L"DAT";
constexpr const wchar_t* kPictureType = L"GIF";
// A character's strokes, encoded compact (stroke_codec.h), beside or instead
// of its GIF: a plug-in that knows only GIFs never asks for this type, so a
// character with strokes alone is to it a character without a picture.
constexpr const wchar_t* kStrokeType = L"STROKES";

// Resource ids are 16-bit: later positions have no picture resource.
constexpr size_t kLastPositionWithId = 0xFFFF - GIF_ID_BASE;
// The most characters a library can give pictures for.
constexpr size_t kMaxLibraryCharacters = kLastPositionWithId + 1;
// No index of the format holds more than 65,536 units and its terminator
// (131,074 bytes), whatever its resource entry declares.
constexpr size_t kMaxCharIndexUnits = 65536 + 1;

constexpr bool HasPictureResourceId(size_t nPosition)
{
    return nPosition <= kLastPositionWithId;
}

// The resource id of an index position's picture; only for positions
// with HasPictureResourceId.
constexpr std::uint16_t PictureResourceId(size_t nPosition)
{
    return static_cast<std::uint16_t>(GIF_ID_BASE + nPosition);
}

}  // namespace pictures

#endif  // RC_INVOKED

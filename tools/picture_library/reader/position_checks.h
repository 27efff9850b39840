#pragma once
// What check finds at every index position before any decode, the same in
// the Windows program and the native one: the index search, the position's
// resource and the checks before a decode, through the core's lookup, and
// the position's strokes, decoded.

#include <cstddef>
#include <string>
#include <vector>

#include "pictures/char_index.h"
#include "pictures/library_lookup.h"

namespace picture_library {

struct PositionFindings {
    std::vector<std::wstring> reasons;  // by position; empty: may show
    // The positions whose pictures passed, for the decoder, with their
    // lookups.
    std::vector<size_t> toDecode;
    std::vector<pictures::LibraryLookup> lookups;
    // Pictures the pane cuts off: "position 3, U+4E00 (600 x 300)".
    std::vector<std::wstring> overPane;
    // By position: why its strokes will not show; empty: none, or they do.
    std::vector<std::wstring> strokeReasons;
    // The positions whose strokes decode.
    size_t nWithStrokes = 0;
};

PositionFindings CheckBeforeDecode(const pictures::LibraryResources& library,
                                   const std::vector<pictures::CodeUnit>& index);

// The decoder's refusal, as check gives it.
extern const wchar_t* const kDecoderRefusal;

// Why the pane would not play an animation to its end (a later frame
// damaged or wider than the screen, the data cut off, a screen past the
// animation bound); empty when it would. build and check both ask it.
std::wstring PlayReason(const void* pData, size_t nBytes);

// "checked N pictures: all show", or "... M will not show"; with strokes
// "checked N pictures, K with strokes: ...".
std::wstring CheckSummary(size_t nPictures, size_t nUnshown, size_t nWithStrokes = 0);

// A position's line: what is wrong with its picture, then with its strokes.
std::wstring CombinedReason(const std::wstring& pictureReason, const std::wstring& strokeReason);

// The warnings about pictures the pane cuts off, each without the tool's
// name: the first ten, then a count of the rest.
std::vector<std::wstring> OverPaneWarnings(const std::vector<std::wstring>& overPane);

// The warning about a library in the old, copied layout.
std::wstring OldLayoutWarning(const std::wstring& path);

}  // namespace picture_library

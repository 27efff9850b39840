#pragma once
// What check finds at every index position before any decode, the same in
// the Windows program and the native one: the index search, the position's
// resource and the checks before a decode, through the core's lookup.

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
};

PositionFindings CheckBeforeDecode(const pictures::LibraryResources& library,
                                   const std::vector<pictures::CodeUnit>& index);

// The decoder's refusal, as check gives it.
extern const wchar_t* const kDecoderRefusal;

// "checked N pictures: all show", or "... M will not show".
std::wstring CheckSummary(size_t nPictures, size_t nUnshown);

// The warnings about pictures the pane cuts off, each without the tool's
// name: the first ten, then a count of the rest.
std::vector<std::wstring> OverPaneWarnings(const std::vector<std::wstring>& overPane);

// The warning about a library in the old, copied layout.
std::wstring OldLayoutWarning(const std::wstring& path);

}  // namespace picture_library

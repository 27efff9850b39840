#pragma once
// LZW image data written code by code, for tests that need data no encoder
// would write: each code in the width a GIF reader expects it at that point.

#include <string>
#include <vector>

namespace pictures_test {

// The codes packed least significant bit first, in sub-blocks of at most
// nBlockBytes, ended by the empty sub-block unless bTerminated is false.
// Widths start at nMinCodeSize + 1 and grow as the reader's table fills.
std::string PackLzwCodes(unsigned nMinCodeSize, const std::vector<unsigned>& codes, size_t nBlockBytes = 255,
                         bool bTerminated = true);

}  // namespace pictures_test

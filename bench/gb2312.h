#pragma once
// The 3,755 characters of the GB 2312 first level, as a picture library's
// sorted character index would hold them.

#include <windows.h>

#include <vector>

namespace bench {

// Code page 936 bytes 0xB0A1 to 0xD7F9, converted by the system, sorted by
// unsigned value and followed by the terminating zero unit.
std::vector<WORD> FirstLevelIndex();

}  // namespace bench

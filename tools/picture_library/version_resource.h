#pragma once
// The version resource a library carries, so that the system's file
// properties name it: "lumbek picture library", version 1.0.0.0, language
// neutral, Unicode.

#include <vector>

namespace picture_library {

// The bytes of resource 1 of type 16 (RT_VERSION).
std::vector<unsigned char> LibraryVersionResource();

}  // namespace picture_library

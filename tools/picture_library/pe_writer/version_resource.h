#pragma once
// The version resource a library carries, so that the system's file
// properties name it: "lumbek picture library", the builder's version (the
// project's, MAJOR.MINOR.PATCH.0), language neutral, Unicode.

#include <cstdint>
#include <vector>

namespace picture_library {

// Where it goes: resource 1 of type 16 (the system's RT_VERSION).
constexpr std::uint16_t kVersionResourceType = 16;
constexpr std::uint16_t kVersionResourceId = 1;

// Its bytes.
std::vector<unsigned char> LibraryVersionResource();

}  // namespace picture_library

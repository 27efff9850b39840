#pragma once
// Resource names as the loader compares them: upper case. The loader
// upper-cases the name it looks for, so a library stores its names that way.

#include <string>

namespace picture_library {

// Windows: the system's invariant upper-casing; natively ASCII letters only,
// which is all a picture library's own type names ("GIF", "DAT") hold.
std::wstring UpperCaseResourceName(const std::wstring& name);

}  // namespace picture_library

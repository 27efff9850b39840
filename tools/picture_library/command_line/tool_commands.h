#pragma once
// lumbek-pictures' commands, run alike by the Windows program (main.cpp)
// and the native one (native_main.cpp): each main only turns its command
// line into UTF-16 units, reports faults its own way and says whether it
// has a decoder.
//
// Exit codes: 0 done (check: every picture shows), 1 refused (check: some
// picture does not show), 2 wrong use, 3 the tool itself failed.

#include <string>
#include <vector>

#include "tools/picture_library/platform/picture_decoding.h"

namespace picture_library {

constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;
constexpr int kExitWrongUse = 2;
constexpr int kExitToolFailed = 3;

// Runs the command the arguments (after the program's name) ask for. The
// decoder decodes the pictures that build --check and check decode; none
// natively, where both run every check before a decode and say so.
int RunTool(const std::vector<std::wstring>& arguments, PictureDecoder decoder);

// "lumbek-pictures: " + text, a line on stderr.
void ReportError(const std::wstring& text);

}  // namespace picture_library

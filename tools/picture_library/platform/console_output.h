#pragma once
// Text for the user, on the program's standard output or error: on Windows
// to a console as UTF-16, to a file or pipe as UTF-8; natively as UTF-8
// (console_output_win32.cpp, console_output_posix.cpp).

#include <string>

namespace picture_library {

enum class Stream {
    Out,
    Err,
};

// False when not all of it was written (a full disk, a closed pipe,
// /dev/full); *pReason: the system's words.
bool WriteText(Stream stream, const std::wstring& text, std::wstring* pReason = nullptr);
// Whether it is a console (a terminal), where progress shows by default.
bool IsConsole(Stream stream);

}  // namespace picture_library

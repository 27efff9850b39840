#pragma once
// Text for the user: to a console as UTF-16, to a file or pipe as UTF-8.

#include <windows.h>

#include <string>

namespace picture_library {

void WriteText(HANDLE hOut, const std::wstring& text);
bool IsConsole(HANDLE hOut);

}  // namespace picture_library

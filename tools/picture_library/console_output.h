#pragma once
// Text for the user: to a console as UTF-16, to a file or pipe as UTF-8.

#include <windows.h>

#include <string>

namespace picture_library {

void WriteText(HANDLE hOut, const std::wstring& text);
bool IsConsole(HANDLE hOut);

// The character as a listing shows it: '?' for control characters (C0, DEL
// and C1) and lone surrogates, which a terminal would act on or mangle.
wchar_t ShownCharacter(wchar_t ch);

}  // namespace picture_library

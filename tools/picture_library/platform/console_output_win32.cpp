#include "tools/picture_library/platform/console_output.h"

#include <windows.h>

namespace picture_library {
namespace {

HANDLE HandleOf(Stream stream)
{
    return GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool IsConsoleHandle(HANDLE hOut)
{
    DWORD mode = 0;
    return GetConsoleMode(hOut, &mode) != FALSE;
}

}  // namespace

bool IsConsole(Stream stream)
{
    return IsConsoleHandle(HandleOf(stream));
}

void WriteText(Stream stream, const std::wstring& text)
{
    const HANDLE hOut = HandleOf(stream);
    DWORD nWritten = 0;
    if (IsConsoleHandle(hOut)) {
        WriteConsoleW(hOut, text.data(), static_cast<DWORD>(text.size()), &nWritten, nullptr);
        return;
    }
    const int nBytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(nBytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), nBytes, nullptr, nullptr);
    WriteFile(hOut, utf8.data(), static_cast<DWORD>(utf8.size()), &nWritten, nullptr);
}

}  // namespace picture_library

#include "tools/picture_library/platform/console_output.h"

#include <windows.h>

namespace picture_library {
namespace {

HANDLE HandleOf(Stream stream)
{
    return GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

std::wstring ErrorText(DWORD nError)
{
    wchar_t* pszText = nullptr;
    const DWORD nLength =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, nError, 0, reinterpret_cast<wchar_t*>(&pszText), 0, nullptr);
    std::wstring text = nLength != 0 ? std::wstring(pszText, nLength) : L"error " + std::to_wstring(nError);
    LocalFree(pszText);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.'))
        text.pop_back();
    return text;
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

bool WriteText(Stream stream, const std::wstring& text, std::wstring* pReason)
{
    const HANDLE hOut = HandleOf(stream);
    DWORD nWritten = 0;
    if (IsConsoleHandle(hOut)) {
        if (WriteConsoleW(hOut, text.data(), static_cast<DWORD>(text.size()), &nWritten, nullptr) &&
            nWritten == text.size())
            return true;
        if (pReason != nullptr)
            *pReason = ErrorText(GetLastError());
        return false;
    }
    const int nBytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(nBytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), nBytes, nullptr, nullptr);
    if (WriteFile(hOut, utf8.data(), static_cast<DWORD>(utf8.size()), &nWritten, nullptr) && nWritten == utf8.size())
        return true;
    if (pReason != nullptr)
        *pReason = ErrorText(nWritten == utf8.size() ? GetLastError() : ERROR_DISK_FULL);
    return false;
}

}  // namespace picture_library

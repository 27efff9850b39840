/*
 * Prepares both of the host's strings for display: the wide one is cut to its first character and
 * trimmed, the byte string is converted to UTF-16 and indented. Failures in the conversion come
 * back as an empty string, so callers have no error to handle.
 */
#include "app/text_preparation.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "framework/whole_character.h"

namespace {

constexpr UINT kDescriptionCodePage = 936;

CString ConvertFromCodePage936(const char* pszText)
{
    if (pszText == nullptr)
        return CString();
    const size_t nBytes = std::strlen(pszText);
    if (nBytes == 0 || nBytes > static_cast<size_t>(INT_MAX))
        return CString();
    const int nBytesInt = static_cast<int>(nBytes);
    // Measures only. The byte count leaves out the terminator, so nLength does too, hence the
    // extra element and the explicit zero below.
    const int nLength = ::MultiByteToWideChar(kDescriptionCodePage, 0, pszText, nBytesInt, nullptr, 0);
    if (nLength <= 0)
        return CString();
    // Sized to the text: a long description is shown whole, not cut.
    std::vector<wchar_t> buffer(static_cast<size_t>(nLength) + 1);
    const int nConverted = ::MultiByteToWideChar(kDescriptionCodePage, 0, pszText, nBytesInt, buffer.data(), nLength);
    if (nConverted <= 0)
        return CString();
    buffer[static_cast<size_t>(nConverted)] = L'\0';
    return CString(buffer.data());
}

}  // namespace

CString PrepareCharText(const wchar_t* pszChar)
{
    CString strChar = FirstCharacter(CString(pszChar));
    strChar.Trim();
    return strChar;
}

CString PrepareDescriptionText(const char* pszDescription)
{
    CString strDescription = CString(L"  ") + ConvertFromCodePage936(pszDescription);
    // For "a\r\nb" the result is "  a\r\n  b"; a lone \n starts no indented line.
    strDescription.Replace(L"\r\n", L"\r\n  ");
    return strDescription;
}

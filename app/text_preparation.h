#pragma once
// How query turns the host's texts into what the dialog shows.

#include "framework/wide_string.h"

// The first character of the host's text (one code unit, or the surrogate
// pair it starts with), or empty when it is white space or the text is empty
// or null.
CString PrepareCharText(const wchar_t* pszChar);

// The description converted from code page 936, with every line (the first
// included) indented by two spaces after each CR LF. Null, empty or
// unconvertible input gives "  ".
CString PrepareDescriptionText(const char* pszDescription);

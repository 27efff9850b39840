#pragma once
// The character index of a picture library: UTF-16 code units in ascending
// unsigned order, ended by a zero unit.

#include <windows.h>

#include <cstddef>

// Number of units before the first zero unit, at most nUnits.
size_t CharIndexLength(const WORD* pIndex, size_t nUnits);

// Binary search for ch among the first nLength units; the position the
// probe sequence meets first, or -1. The unit 0 is never found.
int FindInCharIndex(const WORD* pIndex, size_t nLength, wchar_t ch);

#pragma once
// The data entry of one resource in a library file, read and rewritten as a
// hostile library author would: the loader takes its address and size as
// declared, whatever the file holds.

#include <windows.h>

#include <string>

namespace test_support {

struct ResourceEntry {
    DWORD nRva = 0;        // where the data is declared to be
    DWORD nSize = 0;       // how many bytes it is declared to hold
    DWORD nImageSize = 0;  // the size of the whole image, from its headers
};

// The entry of resource nId of the named type (its first language); false
// when the file or the resource is not there.
bool ReadResourceEntry(const std::wstring& path, const wchar_t* pszType, WORD nId, ResourceEntry* pEntry);
// Rewrites that entry's address and size in the file.
bool WriteResourceEntry(const std::wstring& path, const wchar_t* pszType, WORD nId, const ResourceEntry& entry);

// Raises by nBy the offset at which the resource's language entry declares
// its data entry to lie, the data entry itself left as it was.
bool MoveDataEntry(const std::wstring& path, const wchar_t* pszType, WORD nId, DWORD nBy);

}  // namespace test_support

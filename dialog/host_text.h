#pragma once
// Texts whose pointers come from the host with message 1257. A pointer sent
// from another process, or a stale one, may point anywhere: the text is read
// only when this process's memory is readable from its first unit up to its
// terminator. The dialog's handler of the message, CCompose::OnHostText,
// is in host_text.cpp beside the check.

#include <cstddef>

// The length in code units of the text at psz, the terminator not counted;
// false when psz is null or the memory stops being readable before a
// terminator is found.
bool ReadableTextLength(const wchar_t* psz, size_t* pnLength);

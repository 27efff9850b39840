// A small DLL that runs the C++ runtime's string code (std::wstring's
// _M_replace, _M_mutate, _M_create and _M_replace_aux come from the static
// libstdc++), for the unwind check's own test: linked with the repaired
// runtime it must pass the check, linked with the system's it must fail.

#include <cstddef>
#include <string>

extern "C" __declspec(dllexport) size_t probe_grow(const wchar_t* pszText, int nLength)
{
    std::wstring text(pszText, static_cast<size_t>(nLength));
    text.append(pszText, static_cast<size_t>(nLength));
    text.append(3, L'x');
    text.reserve(1000);
    text.replace(0, 1, pszText, static_cast<size_t>(nLength));
    return text.size();
}

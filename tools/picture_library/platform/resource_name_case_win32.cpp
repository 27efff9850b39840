#include "tools/picture_library/platform/resource_name_case.h"

#include <windows.h>

namespace picture_library {

std::wstring UpperCaseResourceName(const std::wstring& name)
{
    std::wstring upper(name.size(), L'\0');
    const int nUnits = static_cast<int>(name.size());
    if (LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, name.data(), nUnits, upper.data(), nUnits) != nUnits)
        return name;
    return upper;
}

}  // namespace picture_library

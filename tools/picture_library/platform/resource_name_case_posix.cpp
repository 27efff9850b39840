#include "tools/picture_library/platform/resource_name_case.h"

namespace picture_library {

std::wstring UpperCaseResourceName(const std::wstring& name)
{
    std::wstring upper = name;
    for (wchar_t& unit : upper) {
        if (unit >= L'a' && unit <= L'z')
            unit = static_cast<wchar_t>(unit - L'a' + L'A');
    }
    return upper;
}

}  // namespace picture_library

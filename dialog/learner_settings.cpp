#include "learner_settings.h"

#include "framework/scoped_handle.h"

namespace {

constexpr const wchar_t* kSpeedValue = L"Speed";
constexpr const wchar_t* kRadicalColourValue = L"RadicalColour";
constexpr const wchar_t* kGridValue = L"Grid";

// The DWORD stored under pszName, when it is one and at most nMax.
bool ReadBoundedDword(HKEY hKey, const wchar_t* pszName, DWORD nMax, DWORD* pnValue)
{
    DWORD nType = REG_NONE;
    DWORD nValue = 0;
    DWORD nBytes = sizeof nValue;
    // RegQueryValueExW writes no more than nBytes, and says in nBytes how
    // much the value holds: a longer value fails with ERROR_MORE_DATA.
    const LSTATUS nStatus =
        ::RegQueryValueExW(hKey, pszName, nullptr, &nType, reinterpret_cast<BYTE*>(&nValue), &nBytes);
    if (nStatus != ERROR_SUCCESS || nType != REG_DWORD || nBytes != sizeof nValue || nValue > nMax)
        return false;
    *pnValue = nValue;
    return true;
}

bool WriteDword(HKEY hKey, const wchar_t* pszName, DWORD nValue)
{
    return ::RegSetValueExW(hKey, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nValue), sizeof nValue) ==
           ERROR_SUCCESS;
}

}  // namespace

LearnerSettings LoadLearnerSettings(HKEY hRoot, const wchar_t* pszSubKey)
{
    LearnerSettings settings;
    CScopedRegistryKey key;
    if (::RegOpenKeyExW(hRoot, pszSubKey, 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS)
        return settings;
    DWORD nValue = 0;
    if (ReadBoundedDword(key.Get(), kSpeedValue, static_cast<DWORD>(AnimationSpeed::Fast), &nValue))
        settings.speed = static_cast<AnimationSpeed>(nValue);
    if (ReadBoundedDword(key.Get(), kRadicalColourValue, 1, &nValue))
        settings.bRadicalColour = nValue != 0;
    if (ReadBoundedDword(key.Get(), kGridValue, static_cast<DWORD>(WritingGrid::Mi), &nValue))
        settings.grid = static_cast<WritingGrid>(nValue);
    return settings;
}

bool SaveLearnerSettings(const LearnerSettings& settings, HKEY hRoot, const wchar_t* pszSubKey)
{
    CScopedRegistryKey key;
    if (::RegCreateKeyExW(hRoot, pszSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, key.Put(),
                          nullptr) != ERROR_SUCCESS)
        return false;
    const bool bSpeed = WriteDword(key.Get(), kSpeedValue, static_cast<DWORD>(settings.speed));
    const bool bRadical = WriteDword(key.Get(), kRadicalColourValue, settings.bRadicalColour ? 1 : 0);
    const bool bGrid = WriteDword(key.Get(), kGridValue, static_cast<DWORD>(settings.grid));
    return bSpeed && bRadical && bGrid;
}

UINT ScaleDelayToSpeed(UINT nDelayMs, AnimationSpeed speed)
{
    switch (speed) {
    case AnimationSpeed::Slow:
        return nDelayMs > UINT_MAX / 2 ? UINT_MAX : nDelayMs * 2;
    case AnimationSpeed::Fast:
        return nDelayMs / 2 + nDelayMs % 2;
    case AnimationSpeed::Normal:
        break;
    }
    return nDelayMs;
}

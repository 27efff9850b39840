#pragma once
// What a learner chooses for the stroke pane, kept per user so that every
// dialog of every host starts with it: the pace of animations, the radical
// in its own colour, and a writing grid beneath the character.
//
// Each value is read on its own: a value that is missing, of another type
// or size, or out of range gives its default, and the others still apply.

#include <windows.h>

enum class AnimationSpeed : DWORD { Slow = 0, Normal = 1, Fast = 2 };
enum class WritingGrid : DWORD { None = 0, Tian = 1 /* 田字格 */, Mi = 2 /* 米字格 */ };

struct LearnerSettings {
    AnimationSpeed speed = AnimationSpeed::Normal;
    bool bRadicalColour = false;
    WritingGrid grid = WritingGrid::None;
};

inline bool operator==(const LearnerSettings& a, const LearnerSettings& b)
{
    return a.speed == b.speed && a.bRadicalColour == b.bRadicalColour && a.grid == b.grid;
}

// Where the settings live: HKEY_CURRENT_USER\Software\lumbek.
inline constexpr const wchar_t* kLearnerSettingsKey = L"Software\\lumbek";

// The settings under hRoot\pszSubKey (tests give a key of their own).
LearnerSettings LoadLearnerSettings(HKEY hRoot = HKEY_CURRENT_USER, const wchar_t* pszSubKey = kLearnerSettingsKey);
// Writes all three values; false when the system refused one (the dialog
// keeps the choice for itself then, and says nothing: it is a preference).
bool SaveLearnerSettings(const LearnerSettings& settings, HKEY hRoot = HKEY_CURRENT_USER,
                         const wchar_t* pszSubKey = kLearnerSettingsKey);

// A delay of an animation designed at normal speed, at this speed: slow
// doubles it, fast halves it (rounded up, so a delay never becomes 0).
UINT ScaleDelayToSpeed(UINT nDelayMs, AnimationSpeed speed);

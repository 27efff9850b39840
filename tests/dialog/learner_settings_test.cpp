// The learner's settings through the real registry: kept, read back, and a
// damaged value giving its default without taking the others with it.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "dialog/learner_settings.h"

namespace {

// A key of this process's own under HKCU, so that runs at once do not meet,
// removed with everything under it at the end.
class TestKey {
public:
    TestKey() : m_path(L"Software\\lumbek-tests\\settings-" + std::to_wstring(GetCurrentProcessId())) {}
    ~TestKey() { RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str()); }
    TestKey(const TestKey&) = delete;
    TestKey& operator=(const TestKey&) = delete;

    const wchar_t* Path() const { return m_path.c_str(); }

    void Write(const wchar_t* pszName, DWORD nType, const std::vector<BYTE>& data) const
    {
        HKEY hKey = nullptr;
        ASSERT_EQ(
            RegCreateKeyExW(HKEY_CURRENT_USER, m_path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey, nullptr),
            ERROR_SUCCESS);
        const LSTATUS nStatus = RegSetValueExW(hKey, pszName, 0, nType, data.data(), static_cast<DWORD>(data.size()));
        RegCloseKey(hKey);
        ASSERT_EQ(nStatus, ERROR_SUCCESS);
    }

private:
    std::wstring m_path;
};

std::vector<BYTE> Dword(DWORD n)
{
    return {static_cast<BYTE>(n), static_cast<BYTE>(n >> 8), static_cast<BYTE>(n >> 16), static_cast<BYTE>(n >> 24)};
}

TEST(LearnerSettings, WithNoKeyEachValueIsItsDefault)
{
    const TestKey key;
    EXPECT_EQ(LoadLearnerSettings(HKEY_CURRENT_USER, key.Path()), LearnerSettings{});
    const LearnerSettings defaults;
    EXPECT_EQ(defaults.speed, AnimationSpeed::Normal);
    EXPECT_FALSE(defaults.bRadicalColour);
    EXPECT_EQ(defaults.grid, WritingGrid::None);
}

TEST(LearnerSettings, WhatIsSavedIsReadBack)
{
    const TestKey key;
    // Every value off its default, and two sets unlike each other, so that a
    // value read from the wrong name or not written at all shows.
    const LearnerSettings sets[] = {
        {AnimationSpeed::Fast, true, WritingGrid::Mi},
        {AnimationSpeed::Slow, false, WritingGrid::Tian},
    };
    for (const LearnerSettings& settings : sets) {
        ASSERT_TRUE(SaveLearnerSettings(settings, HKEY_CURRENT_USER, key.Path()));
        EXPECT_EQ(LoadLearnerSettings(HKEY_CURRENT_USER, key.Path()), settings);
    }
}

TEST(LearnerSettings, ADamagedValueGivesItsDefaultAndKeepsTheOthers)
{
    struct Case {
        const char* what;
        const wchar_t* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    const Case cases[] = {
        {"speed out of range", L"Speed", REG_DWORD, Dword(3)},
        {"speed as text", L"Speed", REG_SZ, {'2', 0, 0, 0}},
        {"speed too long", L"Speed", REG_BINARY, {2, 0, 0, 0, 0, 0, 0, 0}},
        {"speed too short", L"Speed", REG_DWORD, {2}},
        {"speed as a quadword", L"Speed", REG_QWORD, {2, 0, 0, 0, 0, 0, 0, 0}},
        {"radical colour out of range", L"RadicalColour", REG_DWORD, Dword(2)},
        {"radical colour huge", L"RadicalColour", REG_DWORD, Dword(0xFFFFFFFF)},
        {"grid out of range", L"Grid", REG_DWORD, Dword(3)},
        {"grid as an empty value", L"Grid", REG_DWORD, {}},
    };
    const LearnerSettings saved{AnimationSpeed::Fast, true, WritingGrid::Mi};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TestKey key;
        ASSERT_TRUE(SaveLearnerSettings(saved, HKEY_CURRENT_USER, key.Path()));
        key.Write(c.name, c.type, c.data);
        LearnerSettings expected = saved;
        const std::wstring name = c.name;
        if (name == L"Speed")
            expected.speed = AnimationSpeed::Normal;
        else if (name == L"RadicalColour")
            expected.bRadicalColour = false;
        else
            expected.grid = WritingGrid::None;
        EXPECT_EQ(LoadLearnerSettings(HKEY_CURRENT_USER, key.Path()), expected);
    }
}

TEST(LearnerSettings, SpeedScalesADelay)
{
    struct Case {
        UINT delay;
        AnimationSpeed speed;
        UINT expected;
    };
    const Case cases[] = {
        {100, AnimationSpeed::Normal, 100},
        {100, AnimationSpeed::Slow, 200},
        {100, AnimationSpeed::Fast, 50},
        {101, AnimationSpeed::Fast, 51},
        {1, AnimationSpeed::Fast, 1},
        {0, AnimationSpeed::Slow, 0},
        {UINT_MAX, AnimationSpeed::Slow, UINT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleDelayToSpeed(c.delay, c.speed), c.expected)
            << c.delay << " ms at speed " << static_cast<int>(c.speed);
}

}  // namespace

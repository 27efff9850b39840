// The host interface in include/lumbek.h, pinned to the literal values that
// hosts already rely on: a changed definition fails here instead of moving
// with the code that uses it. The same values are read through a C
// translation unit (public_header_in_c.c), as a C host compiles the header.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lumbek.h"
#include "tests/support/paths.h"

extern "C" {
unsigned int HeaderMessageSeenFromC(void);
const wchar_t* HeaderNameSeenFromC(int nIndex);
const char* HeaderExportSeenFromC(void);
}

namespace {

TEST(PublicHeader, MessageNumberIs1257InBothLanguages)
{
    EXPECT_EQ(WM_COMPOSE_QUERY, 1257);
    EXPECT_EQ(WM_COMPOSE_QUERY, WM_USER + 233);
    EXPECT_EQ(HeaderMessageSeenFromC(), 1257u);
}

struct NameCase {
    const wchar_t* defined;  // as C++ sees the header
    const wchar_t* literal;  // what hosts lay out
};

// Columns: the header's name, the literal; in the order of
// HeaderNameSeenFromC's indexes.
const NameCase kLayoutNames[] = {
    {LUMBEK_PLUGIN_FOLDER, L"plugin"},        {LUMBEK_PLUGIN_FILE, L"lumbek.dll"},
    {LUMBEK_PICTURE_LIBRARY, L"mirta.dll"},   {LUMBEK_FALLBACK_PICTURE_LIBRARY, L"sovel.dll"},
    {LUMBEK_PICTURE_FOLDER, L"compose"},      {LUMBEK_BLANK_PICTURE, L"blank.gif"},
};

TEST(PublicHeader, NamesTheBaseFolderLayout)
{
    int nIndex = 0;
    for (const NameCase& row : kLayoutNames) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(row.literal)));
        EXPECT_EQ(std::wstring(row.defined), row.literal);
        const wchar_t* pszFromC = HeaderNameSeenFromC(nIndex++);
        ASSERT_NE(pszFromC, nullptr);
        EXPECT_EQ(std::wstring(pszFromC), row.literal);
    }
    EXPECT_EQ(HeaderNameSeenFromC(nIndex), nullptr);
}

TEST(PublicHeader, VersionIsTheProjectVersion)
{
    EXPECT_EQ(LUMBEK_VERSION_MAJOR, PROJECT_VERSION_MAJOR);
    EXPECT_EQ(LUMBEK_VERSION_MINOR, PROJECT_VERSION_MINOR);
    EXPECT_EQ(LUMBEK_VERSION_PATCH, PROJECT_VERSION_PATCH);
    EXPECT_EQ(std::string(LUMBEK_VERSION_STRING), std::to_string(PROJECT_VERSION_MAJOR) + "." +
                                                      std::to_string(PROJECT_VERSION_MINOR) + "." +
                                                      std::to_string(PROJECT_VERSION_PATCH));
    EXPECT_EQ(LUMBEK_VERSION, PROJECT_VERSION_MAJOR * 10000 + PROJECT_VERSION_MINOR * 100 + PROJECT_VERSION_PATCH);
    // This release, pinned: the changelog and the archive's name say it too.
    EXPECT_STREQ(LUMBEK_VERSION_STRING, "1.1.0");
}

TEST(PublicHeader, ExportNameFindsQueryInThePlugin)
{
    EXPECT_STREQ(LUMBEK_QUERY_EXPORT, "query");
    EXPECT_STREQ(HeaderExportSeenFromC(), "query");

    const HMODULE hPlugin = LoadLibraryW((test_support::ProgramFolder() + L"\\" LUMBEK_PLUGIN_FILE).c_str());
    ASSERT_NE(hPlugin, nullptr) << "error " << GetLastError();
    // The header's loader gives the export itself, typed.
    const LUMBEK_QUERY_PROC pfnQuery = lumbek_find_query(hPlugin);
    EXPECT_NE(pfnQuery, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(pfnQuery), reinterpret_cast<void*>(GetProcAddress(hPlugin, "query")));
    EXPECT_EQ(lumbek_find_query(GetModuleHandleW(L"kernel32.dll")), nullptr);
    FreeLibrary(hPlugin);
}

}  // namespace

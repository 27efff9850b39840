// The version information of the released binaries, read as a host's
// installer, Explorer's properties or a crash report reads it: through
// GetFileVersionInfoW on the built files. All of it comes from the one
// project version (CMakeLists.txt), handed to this test as numbers, and
// name the commit the build was configured from.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/paths.h"

namespace {

// The version's text and numbers as the project states them.
const std::wstring kVersion = std::to_wstring(PROJECT_VERSION_MAJOR) + L"." + std::to_wstring(PROJECT_VERSION_MINOR) +
                              L"." + std::to_wstring(PROJECT_VERSION_PATCH);
constexpr DWORD kVersionMS = MAKELONG(PROJECT_VERSION_MINOR, PROJECT_VERSION_MAJOR);
constexpr DWORD kVersionLS = MAKELONG(0, PROJECT_VERSION_PATCH);

// A binary's version resource, read from its file.
class VersionInfo {
public:
    explicit VersionInfo(const std::wstring& path)
    {
        DWORD nHandle = 0;
        const DWORD nSize = GetFileVersionInfoSizeW(path.c_str(), &nHandle);
        if (nSize == 0)
            return;
        m_block.resize(nSize);
        if (!GetFileVersionInfoW(path.c_str(), 0, nSize, m_block.data()))
            m_block.clear();
    }

    bool Found() const { return !m_block.empty(); }

    const VS_FIXEDFILEINFO* Fixed() const
    {
        void* pValue = nullptr;
        UINT nLength = 0;
        if (!Found() || !VerQueryValueW(m_block.data(), L"\\", &pValue, &nLength) ||
            nLength < sizeof(VS_FIXEDFILEINFO))
            return nullptr;
        return static_cast<const VS_FIXEDFILEINFO*>(pValue);
    }

    // A value of the US English, UTF-16 string table; "<missing>" when absent.
    std::wstring String(const wchar_t* pszName) const
    {
        void* pValue = nullptr;
        UINT nLength = 0;
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + pszName;
        if (!Found() || !VerQueryValueW(m_block.data(), query.c_str(), &pValue, &nLength))
            return L"<missing>";
        return std::wstring(static_cast<const wchar_t*>(pValue));
    }

private:
    std::vector<BYTE> m_block;
};

struct BinaryCase {
    const wchar_t* file;
    DWORD nFileType;
    const wchar_t* description;
};

// Columns: file (beside this program), file type, description.
const BinaryCase kBinaries[] = {
    {L"lumbek.dll", VFT_DLL, L"lumbek character lookup plug-in"},
    {L"lumbek-pictures.exe", VFT_APP, L"lumbek picture-library builder"},
    {L"lumbek-demo.exe", VFT_APP, L"lumbek demo host"},
};

TEST(VersionInfo, EachReleasedBinaryCarriesTheProjectVersion)
{
    for (const BinaryCase& row : kBinaries) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(row.file)));
        const VersionInfo info(test_support::ProgramFolder() + L"\\" + row.file);
        ASSERT_TRUE(info.Found()) << "no version resource (error " << GetLastError() << ")";

        const VS_FIXEDFILEINFO* pFixed = info.Fixed();
        ASSERT_NE(pFixed, nullptr);
        EXPECT_EQ(pFixed->dwSignature, 0xFEEF04BDu);
        EXPECT_EQ(pFixed->dwFileVersionMS, kVersionMS);
        EXPECT_EQ(pFixed->dwFileVersionLS, kVersionLS);
        EXPECT_EQ(pFixed->dwProductVersionMS, kVersionMS);
        EXPECT_EQ(pFixed->dwProductVersionLS, kVersionLS);
        EXPECT_EQ(pFixed->dwFileFlags & pFixed->dwFileFlagsMask & VS_FF_DEBUG, 0u);
        EXPECT_EQ(pFixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
        EXPECT_EQ(pFixed->dwFileType, row.nFileType);

        EXPECT_EQ(info.String(L"ProductName"), L"lumbek");
        EXPECT_EQ(info.String(L"FileVersion"), kVersion);
        EXPECT_EQ(info.String(L"ProductVersion"), kVersion);
        EXPECT_EQ(info.String(L"FileDescription"), row.description);
        EXPECT_EQ(info.String(L"OriginalFilename"), row.file);
        EXPECT_EQ(info.String(L"Comments"), std::wstring(L"source commit " LUMBEK_SOURCE_COMMIT));
        EXPECT_EQ(info.String(L"LegalCopyright").rfind(L"Copyright \u00A9 ", 0), 0u)
            << testing::PrintToString(info.String(L"LegalCopyright"));
    }
}

}  // namespace

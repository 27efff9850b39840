/*
 * Finds the test program and its fixtures, reads and writes whole files, and keeps scratch
 * folders. File errors come back as an empty string or false, while errors in creating or deleting
 * folders are passed over. ScratchFolder relies on RemoveTree both to clear its path before use
 * and to delete it at the end.
 */
#include "tests/support/paths.h"

#include <cstdlib>
#include <vector>

namespace test_support {

std::wstring ProgramFolder()
{
    std::vector<wchar_t> buffer(32768);
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    std::wstring path(buffer.data(), n);
    // Cuts before the last separator: C:\bin\t.exe gives C:\bin, so callers add their own
    // backslash.
    return path.substr(0, path.find_last_of(L"\\/"));
}

std::wstring FixturePath(const std::wstring& relative)
{
    const wchar_t* root = _wgetenv(L"LUMBEK_FIXTURES");
    std::wstring path = root != nullptr ? root : L"";
    // Wine maps the Unix root to drive Z:.
    if (!path.empty() && path[0] == L'/')
        path = L"Z:" + path;
    // With the root /home/f and the relative path gifs\a.gif, the result is Z:\home\f\gifs\a.gif.
    for (wchar_t& ch : path) {
        if (ch == L'/')
            ch = L'\\';
    }
    return path + L"\\" + relative;
}

std::string ReadFileBytes(const std::wstring& path)
{
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return std::string();
    std::string bytes(GetFileSize(hFile, nullptr), '\0');
    DWORD nRead = 0;
    if (!bytes.empty() && !ReadFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &nRead, nullptr))
        nRead = 0;
    CloseHandle(hFile);
    // Keeps only what was read: a failed read gives an empty string, the same as an empty file.
    bytes.resize(nRead);
    return bytes;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD nWritten = 0;
    // CREATE_ALWAYS has already left an empty file, so empty content needs no write, and nWritten
    // 0 matches its size.
    const BOOL ok = bytes.empty() || WriteFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &nWritten, nullptr);
    CloseHandle(hFile);
    return ok && nWritten == bytes.size();
}

ScratchFolder::ScratchFolder()
{
    static unsigned counter = 0;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    m_path = std::wstring(temp) + L"lumbek-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
             std::to_wstring(++counter);
    // Process ids are reused, so an earlier run that ended abruptly may have left a folder of this
    // name.
    RemoveTree(m_path);
    CreateDirectoryW(m_path.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder()
{
    RemoveTree(m_path);
}

std::wstring ScratchFolder::MakeFolder(const std::wstring& relative) const
{
    std::wstring path = m_path;
    size_t from = 0;
    // Creates one level per pass: for a\b first a, then a\b. Levels that already exist make
    // CreateDirectoryW fail, which does no harm.
    while (from <= relative.size()) {
        size_t slash = relative.find(L'\\', from);
        if (slash == std::wstring::npos)
            slash = relative.size();
        path += L"\\" + relative.substr(from, slash - from);
        CreateDirectoryW(path.c_str(), nullptr);
        from = slash + 1;
    }
    return path;
}

void RemoveTree(const std::wstring& path)
{
    WIN32_FIND_DATAW found{};
    HANDLE hFind = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring child = path + L"\\" + name;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                RemoveTree(child);
            } else {
                // DeleteFileW refuses read-only files, so the attribute is cleared first.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(hFind, &found));
        FindClose(hFind);
    }
    // Comes last because RemoveDirectoryW removes only empty folders.
    RemoveDirectoryW(path.c_str());
}

}  // namespace test_support

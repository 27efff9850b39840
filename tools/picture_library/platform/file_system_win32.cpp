#include "tools/picture_library/platform/file_system.h"

#include <windows.h>

#include <algorithm>

#include "framework/scoped_handle.h"

namespace picture_library {
namespace {

constexpr DWORD kWriteChunk = 16u << 20;

std::uint64_t SizeOf(DWORD nHigh, DWORD nLow)
{
    return (static_cast<std::uint64_t>(nHigh) << 32) | nLow;
}

// The system's words for the last error, without the line end it adds.
std::wstring LastErrorText()
{
    const DWORD nError = GetLastError();
    wchar_t* pszText = nullptr;
    const DWORD nLength =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, nError, 0, reinterpret_cast<wchar_t*>(&pszText), 0, nullptr);
    std::wstring text = nLength != 0 ? std::wstring(pszText, nLength) : L"error " + std::to_wstring(nError);
    LocalFree(pszText);
    while (!text.empty() &&
           (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    return text;
}

bool WriteAll(HANDLE hFile, const unsigned char* pData, size_t nBytes)
{
    while (nBytes > 0) {
        const DWORD nChunk = static_cast<DWORD>(std::min<size_t>(nBytes, kWriteChunk));
        DWORD nWritten = 0;
        if (!WriteFile(hFile, pData, nChunk, &nWritten, nullptr) || nWritten != nChunk)
            return false;
        pData += nChunk;
        nBytes -= nChunk;
    }
    return true;
}

}  // namespace

// Two: under Wine every open, size and close of a file is a round trip to
// its one server, and a second reader does its own part of the work while
// the first waits; a third adds nothing.
unsigned ReadingThreads()
{
    return 2;
}

// One: Wine scans the whole folder for every file made in it, and extract
// lays large libraries out in block folders to keep that short.
unsigned WritingThreads()
{
    return 1;
}

PathInfo InfoOf(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes))
        return PathInfo{};
    if ((attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return PathInfo{PathKind::Folder, 0};
    return PathInfo{PathKind::File, SizeOf(attributes.nFileSizeHigh, attributes.nFileSizeLow)};
}

std::wstring PathInFolder(const std::wstring& folder, const std::wstring& name)
{
    const size_t nSeparator = folder.find_last_of(L"\\/");
    const wchar_t separator = nSeparator == std::wstring::npos ? L'\\' : folder[nSeparator];
    return folder + separator + name;
}

bool ListFolder(const std::wstring& folder, std::vector<FolderEntry>* pEntries)
{
    pEntries->clear();
    WIN32_FIND_DATAW found{};
    const CScopedFind find(FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                            nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find.IsValid())
        return false;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const bool bFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        pEntries->push_back(FolderEntry{name, bFolder, bFolder ? 0 : SizeOf(found.nFileSizeHigh, found.nFileSizeLow)});
    } while (FindNextFileW(find.Get(), &found));
    return true;
}

ReadResult ReadFileOfSize(const std::wstring& path, unsigned char* pBuffer, size_t nBytes)
{
    const CScopedFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.IsValid())
        return ReadResult::CannotRead;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || static_cast<ULONGLONG>(size.QuadPart) != nBytes)
        return ReadResult::OtherSize;
    DWORD nRead = 0;
    if (!ReadFile(file.Get(), pBuffer, static_cast<DWORD>(nBytes), &nRead, nullptr) || nRead != nBytes)
        return ReadResult::CannotRead;
    return ReadResult::Read;
}

bool ReadFileStart(const std::wstring& path, size_t nMaxBytes, std::vector<unsigned char>* pBytes)
{
    pBytes->clear();
    const CScopedFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER size{};
    if (!file.IsValid() || !GetFileSizeEx(file.Get(), &size))
        return false;
    pBytes->resize(static_cast<size_t>(std::min<ULONGLONG>(static_cast<ULONGLONG>(size.QuadPart), nMaxBytes)));
    size_t nDone = 0;
    while (nDone < pBytes->size()) {
        DWORD nRead = 0;
        const DWORD nChunk = static_cast<DWORD>(std::min<size_t>(pBytes->size() - nDone, kWriteChunk));
        if (!ReadFile(file.Get(), pBytes->data() + nDone, nChunk, &nRead, nullptr) || nRead == 0)
            break;
        nDone += nRead;
    }
    pBytes->resize(nDone);
    return true;
}

bool WriteNewFile(const std::wstring& path, const unsigned char* pData, size_t nBytes)
{
    CScopedFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return false;
    const bool bWritten = WriteAll(file.Get(), pData, nBytes);
    const bool bClosed = file.Close();
    if (!bWritten || !bClosed) {
        DeleteFileW(path.c_str());
        return false;
    }
    return true;
}

ReplaceResult WriteReplacing(const std::wstring& path, const std::wstring& partialPath, const unsigned char* pData,
                             size_t nBytes, std::wstring* pReason)
{
    CScopedFile partial(
        CreateFileW(partialPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    // On disk before it replaces the old file.
    const bool bWritten = partial.IsValid() && WriteAll(partial.Get(), pData, nBytes) &&
                          FlushFileBuffers(partial.Get()) != FALSE && partial.Close();
    if (!bWritten) {
        *pReason = LastErrorText();
        partial.Reset();
        DeleteFileW(partialPath.c_str());
        return ReplaceResult::CannotWrite;
    }
    if (!MoveFileExW(partialPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        *pReason = LastErrorText();
        DeleteFileW(partialPath.c_str());
        return ReplaceResult::CannotReplace;
    }
    return ReplaceResult::Replaced;
}

bool MakeFolder(const std::wstring& path)
{
    return CreateDirectoryW(path.c_str(), nullptr) != FALSE;
}

void RemoveFile(const std::wstring& path)
{
    DeleteFileW(path.c_str());
}

void RemoveEmptyFolder(const std::wstring& path)
{
    RemoveDirectoryW(path.c_str());
}

}  // namespace picture_library

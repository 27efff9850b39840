#include "tools/picture_library/platform/file_system.h"

#include <windows.h>

#include <algorithm>

#include "framework/scoped_handle.h"
#include "tools/picture_library/platform/interruption.h"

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

// Stops at an interruption between chunks: what was written is then removed.
bool WriteAll(HANDLE hFile, const unsigned char* pData, size_t nBytes)
{
    while (nBytes > 0) {
        if (Interrupted())
            return false;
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
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes)) {
        // Wine tells nothing of a FIFO, device or socket, yet lists it in its
        // folder: something is there that is no file.
        WIN32_FIND_DATAW found{};
        if (path.find_first_of(L"*?") != std::wstring::npos)
            return PathInfo{};
        const CScopedFind find(FindFirstFileW(path.c_str(), &found));
        return find.IsValid() ? PathInfo{PathKind::Other, 0} : PathInfo{};
    }
    if ((attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return PathInfo{PathKind::Folder, 0};
    if ((attributes.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0)
        return PathInfo{PathKind::Other, 0};
    return PathInfo{PathKind::File, SizeOf(attributes.nFileSizeHigh, attributes.nFileSizeLow)};
}

FileStamp StampOf(const std::wstring& path)
{
    FileStamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes))
        return stamp;
    stamp.bExists = true;
    stamp.bLink = (attributes.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    stamp.nBytes = SizeOf(attributes.nFileSizeHigh, attributes.nFileSizeLow);
    stamp.nChanged = SizeOf(attributes.ftLastWriteTime.dwHighDateTime, attributes.ftLastWriteTime.dwLowDateTime);
    // Which file: asked of the file itself, opened for no access at all and
    // not through a reparse point.
    const CScopedFile file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                       nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (file.IsValid() && GetFileInformationByHandle(file.Get(), &information)) {
        stamp.nDevice = information.dwVolumeSerialNumber;
        stamp.nFile = SizeOf(information.nFileIndexHigh, information.nFileIndexLow);
    }
    return stamp;
}

unsigned long ProcessNumber()
{
    return GetCurrentProcessId();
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

namespace {

// Every replacement takes this lock for its check and move; the system
// releases it when a build ends, however it ends.
class ReplacementLock {
public:
    ReplacementLock() : m_mutex(CreateMutexW(nullptr, FALSE, L"Local\\lumbek-pictures-replacing"))
    {
        if (m_mutex.IsValid())
            WaitForSingleObject(m_mutex.Get(), INFINITE);
    }
    ~ReplacementLock()
    {
        if (m_mutex.IsValid())
            ReleaseMutex(m_mutex.Get());
    }
    ReplacementLock(const ReplacementLock&) = delete;
    ReplacementLock& operator=(const ReplacementLock&) = delete;

private:
    CScopedKernelObject m_mutex;
};

bool IsReparsePoint(DWORD nAttributes)
{
    return nAttributes != INVALID_FILE_ATTRIBUTES && (nAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace

ReplaceResult WriteReplacing(const std::wstring& path, const std::wstring& partialPath, const unsigned char* pData,
                             size_t nBytes, const FileStamp& before, std::wstring* pReason)
{
    // Its own file, new: never another build's partial file, never through a link.
    CScopedFile partial(CreateFileW(partialPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!partial.IsValid()) {
        *pReason = LastErrorText();
        return ReplaceResult::CannotWrite;
    }
    // On disk before it replaces the old file.
    const bool bWritten =
        WriteAll(partial.Get(), pData, nBytes) && FlushFileBuffers(partial.Get()) != FALSE && partial.Close();
    if (!bWritten) {
        *pReason = LastErrorText();
        partial.Reset();
        DeleteFileW(partialPath.c_str());
        if (Interrupted()) {
            pReason->clear();
            return ReplaceResult::Interrupted;
        }
        return ReplaceResult::CannotWrite;
    }
    const ReplacementLock lock;
    if (Interrupted()) {
        DeleteFileW(partialPath.c_str());
        return ReplaceResult::Interrupted;
    }
    if (StampOf(path) != before) {
        DeleteFileW(partialPath.c_str());
        return ReplaceResult::ChangedMeanwhile;
    }
    if (!MoveFileExW(partialPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        *pReason = LastErrorText();
        DeleteFileW(partialPath.c_str());
        return ReplaceResult::CannotReplace;
    }
    return ReplaceResult::Replaced;
}

bool MoveFolderToNew(const std::wstring& from, const std::wstring& to, std::wstring* pReason)
{
    if (!MoveFileExW(from.c_str(), to.c_str(), 0)) {
        *pReason = LastErrorText();
        return false;
    }
    return true;
}

namespace {

// root's subfolder, checked to be a folder and no reparse point: root as
// it was given.
BelowResult FolderBelow(const std::wstring& root, const std::wstring& subfolder, std::wstring* pPath,
                        std::wstring* pReason)
{
    *pPath = subfolder.empty() ? root : PathInFolder(root, subfolder);
    const DWORD nAttributes = GetFileAttributesW(pPath->c_str());
    if (nAttributes == INVALID_FILE_ATTRIBUTES) {
        *pReason = LastErrorText();
        return BelowResult::Failed;
    }
    if (!subfolder.empty() && IsReparsePoint(nAttributes))
        return BelowResult::Link;
    return (nAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? BelowResult::Done : BelowResult::NotFolder;
}

}  // namespace

BelowResult MakeFolderBelow(const std::wstring& root, const std::wstring& name, std::wstring* pReason)
{
    std::wstring top;
    const BelowResult opened = FolderBelow(root, std::wstring(), &top, pReason);
    if (opened != BelowResult::Done)
        return opened;
    const std::wstring path = PathInFolder(root, name);
    if (CreateDirectoryW(path.c_str(), nullptr))
        return BelowResult::Done;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        *pReason = LastErrorText();
        return BelowResult::Failed;
    }
    std::wstring existing;
    const BelowResult found = FolderBelow(root, name, &existing, pReason);
    return found == BelowResult::Done ? BelowResult::Exists : found;
}

BelowResult WriteNewFileBelow(const std::wstring& root, const std::wstring& subfolder, const std::wstring& name,
                              const unsigned char* pData, size_t nBytes, std::wstring* pReason)
{
    std::wstring folder;
    const BelowResult opened = FolderBelow(root, subfolder, &folder, pReason);
    if (opened != BelowResult::Done)
        return opened;
    const std::wstring path = PathInFolder(folder, name);
    CScopedFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.IsValid()) {
        const DWORD nError = GetLastError();
        if (nError == ERROR_FILE_EXISTS || nError == ERROR_ALREADY_EXISTS) {
            // Something there that the system cannot describe is a link
            // that leads nowhere (Wine lists no such entry either).
            const DWORD nAttributes = GetFileAttributesW(path.c_str());
            return nAttributes == INVALID_FILE_ATTRIBUTES || IsReparsePoint(nAttributes) ? BelowResult::Link
                                                                                         : BelowResult::Exists;
        }
        SetLastError(nError);
        *pReason = LastErrorText();
        return BelowResult::Failed;
    }
    const bool bWritten = WriteAll(file.Get(), pData, nBytes);
    if (!bWritten)
        *pReason = LastErrorText();
    const bool bClosed = file.Close();
    if (!bWritten || !bClosed) {
        if (bWritten)
            *pReason = LastErrorText();
        DeleteFileW(path.c_str());
        return BelowResult::Failed;
    }
    return BelowResult::Done;
}

bool MakeFolder(const std::wstring& path, std::wstring* pReason)
{
    if (CreateDirectoryW(path.c_str(), nullptr))
        return true;
    if (pReason != nullptr)
        *pReason = LastErrorText();
    return false;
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

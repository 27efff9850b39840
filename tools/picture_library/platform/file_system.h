#pragma once
// The file system as the tools use it, one small interface with a Win32
// implementation (file_system_win32.cpp) and a POSIX one
// (file_system_posix.cpp). Paths are UTF-16 units in a std::wstring on
// both; natively they are the UTF-8 names mapped to units (utf16_text.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace picture_library {

enum class PathKind {
    Missing,  // nothing there, or nothing that can be asked about
    File,
    Folder,
};

struct PathInfo {
    PathKind kind = PathKind::Missing;
    std::uint64_t nBytes = 0;  // of a file
};

// What is at the path, links followed.
PathInfo InfoOf(const std::wstring& path);

// A name inside a folder. Windows: joined with the separator that the
// folder's path uses last, a backslash when it has none, so that a Unix
// path given to the program under Wine keeps its slashes; natively with a
// slash. Both programs then name the same files alike.
std::wstring PathInFolder(const std::wstring& folder, const std::wstring& name);

struct FolderEntry {
    std::wstring name;
    bool bFolder = false;
    std::uint64_t nBytes = 0;  // of a file
};

// The folder's entries, without "." and "..", in the order the Windows
// program sees them: on Windows as the system lists them, natively sorted
// as Wine lists a folder (by upper-cased units, then by units). False when
// the folder cannot be read.
bool ListFolder(const std::wstring& folder, std::vector<FolderEntry>* pEntries);

// How many threads read pictures at once to good effect, and how many
// write new files. The build benchmark sets the builder against reading
// the same files one by one.
unsigned ReadingThreads();
unsigned WritingThreads();

enum class ReadResult {
    Read,
    CannotRead,
    OtherSize,  // not the size the caller expected: it changed since it was listed
};

// Reads the whole file, which must be exactly nBytes long, into pBuffer.
ReadResult ReadFileOfSize(const std::wstring& path, unsigned char* pBuffer, size_t nBytes);

// Up to nMaxBytes of the file's start (all of it: SIZE_MAX); false when it
// cannot be read.
bool ReadFileStart(const std::wstring& path, size_t nMaxBytes, std::vector<unsigned char>* pBytes);

// Writes a file that must not exist yet: one that appeared since the
// caller looked is not overwritten. A file begun and not completed is
// removed again.
bool WriteNewFile(const std::wstring& path, const unsigned char* pData, size_t nBytes);

enum class ReplaceResult {
    Replaced,
    CannotWrite,    // the partial file could not be written whole and on disk
    CannotReplace,  // it was, but could not be moved over the path
};

// Writes the bytes to partialPath (created, or emptied), flushes them to
// disk and moves that file over path; whatever fails, the partial file is
// removed and path is as it was. *pReason: the system's words for a failure.
ReplaceResult WriteReplacing(const std::wstring& path, const std::wstring& partialPath, const unsigned char* pData,
                             size_t nBytes, std::wstring* pReason);

// False when it could not be made (also when something is there already).
bool MakeFolder(const std::wstring& path);
void RemoveFile(const std::wstring& path);
void RemoveEmptyFolder(const std::wstring& path);

}  // namespace picture_library

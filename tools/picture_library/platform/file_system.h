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
    Other,  // a FIFO, device or socket: never opened to be read or written
};

struct PathInfo {
    PathKind kind = PathKind::Missing;
    std::uint64_t nBytes = 0;  // of a file
};

// What is at the path, links followed.
PathInfo InfoOf(const std::wstring& path);

// Which file is at the path and in what state, the path's last part not
// followed when it is a link: two stamps are equal only when nothing was
// made, removed, replaced or written there between them.
struct FileStamp {
    bool bExists = false;
    bool bLink = false;
    std::uint64_t nDevice = 0;
    std::uint64_t nFile = 0;
    std::uint64_t nBytes = 0;
    std::uint64_t nChanged = 0;  // the time of its last change, in the system's units

    bool operator==(const FileStamp& other) const
    {
        return bExists == other.bExists && bLink == other.bLink && nDevice == other.nDevice && nFile == other.nFile &&
               nBytes == other.nBytes && nChanged == other.nChanged;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};
FileStamp StampOf(const std::wstring& path);

// This process's number, for names of files that are its own.
unsigned long ProcessNumber();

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
// caller looked is not overwritten. A file begun and not completed (a
// failed write, an interruption) is removed again.
bool WriteNewFile(const std::wstring& path, const unsigned char* pData, size_t nBytes);

enum class BelowResult {
    Done,
    Exists,     // a folder: it is used; a file: it is left alone
    Link,       // a link (a reparse point) is in the way: nothing is written through it
    NotFolder,  // something else of that name is in the way
    Failed,
};

// A folder made in root, or an existing one taken, that is no link.
BelowResult MakeFolderBelow(const std::wstring& root, const std::wstring& name, std::wstring* pReason);

// A new file in root's subfolder (empty: root itself), reached without
// following a link below root: natively each folder is opened without
// following one and the file made in it (openat), on Windows a reparse
// point in the way is refused and the file made without following one.
// What was begun is removed again when it fails.
BelowResult WriteNewFileBelow(const std::wstring& root, const std::wstring& subfolder, const std::wstring& name,
                              const unsigned char* pData, size_t nBytes, std::wstring* pReason);

enum class ReplaceResult {
    Replaced,
    CannotWrite,       // the partial file could not be made new, written whole and on disk
    CannotReplace,     // it was, but could not be moved over the path
    ChangedMeanwhile,  // something else was made or written at the path since `before`
    Interrupted,
};

// Writes the bytes to partialPath (made new, never through a link),
// flushes them to disk and moves that file over path, but only while path
// is as `before` found it: the check and the move are made under a lock
// that every replacement takes, so that of two builds at once the later
// finds the other's library and leaves it. Whatever fails, the partial
// file is removed and path is as it was. *pReason: the system's words for
// a failure.
ReplaceResult WriteReplacing(const std::wstring& path, const std::wstring& partialPath, const unsigned char* pData,
                             size_t nBytes, const FileStamp& before, std::wstring* pReason);

// Moves a folder this run made to a name where nothing is.
bool MoveFolderToNew(const std::wstring& from, const std::wstring& to, std::wstring* pReason);

// False when it could not be made (also when something is there already);
// *pReason, when asked for: the system's words.
bool MakeFolder(const std::wstring& path, std::wstring* pReason = nullptr);
void RemoveFile(const std::wstring& path);
void RemoveEmptyFolder(const std::wstring& path);

}  // namespace picture_library

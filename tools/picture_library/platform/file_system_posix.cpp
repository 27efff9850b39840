#include "tools/picture_library/platform/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "tools/picture_library/platform/interruption.h"
#include "tools/picture_library/platform/posix_owners.h"
#include "tools/picture_library/support/utf16_text.h"

namespace picture_library {
namespace {

constexpr size_t kChunk = 16u << 20;
// Natively a reader waits on no server, but each file costs a few system
// calls and the checks some time: four readers take 65,436 pictures in about
// 0.6 of the time of two, more add little.
constexpr unsigned kReadingThreads = 4;
// Files made in one folder wait on its lock: a second writer does its
// share meanwhile (65,436 files in about 0.65 of the time), more do not.
constexpr unsigned kWritingThreads = 2;
// Folders with more entries than this are sized by the reading threads
// together: one stat a file is a third of what reading it costs.
constexpr size_t kEntriesForOneThread = 4096;
// An entry's size while it is listed: a link that leads nowhere.
constexpr std::uint64_t kLeadsNowhere = ~std::uint64_t{0};

std::string Native(const std::wstring& path)
{
    return Utf8FromUtf16(path);
}

std::wstring ErrorText(int nError)
{
    return Utf16FromUtf8(std::strerror(nError));
}

// Stops at an interruption between chunks: what was written is then removed.
bool WriteAll(int fd, const unsigned char* pData, size_t nBytes)
{
    while (nBytes > 0) {
        if (Interrupted()) {
            errno = EINTR;
            return false;
        }
        const ssize_t nWritten = ::write(fd, pData, std::min(nBytes, kChunk));
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return false;
        pData += nWritten;
        nBytes -= static_cast<size_t>(nWritten);
    }
    return true;
}

// Reads until nBytes are in or the file ends; the bytes read.
size_t ReadUpTo(int fd, unsigned char* pBuffer, size_t nBytes)
{
    size_t nDone = 0;
    while (nDone < nBytes) {
        const ssize_t nRead = ::read(fd, pBuffer + nDone, std::min(nBytes - nDone, kChunk));
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead <= 0)
            break;
        nDone += static_cast<size_t>(nRead);
    }
    return nDone;
}

wchar_t UpperAscii(wchar_t unit)
{
    return unit >= L'a' && unit <= L'z' ? static_cast<wchar_t>(unit - L'a' + L'A') : unit;
}

// Wine's order of a folder's entries: by units upper-cased, then by units.
// (Wine upper-cases every letter; ASCII ones are all told apart here.)
bool ListedBefore(const FolderEntry& a, const FolderEntry& b)
{
    const std::wstring& x = a.name;
    const std::wstring& y = b.name;
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
        const wchar_t ux = UpperAscii(x[i]);
        const wchar_t uy = UpperAscii(y[i]);
        if (ux != uy)
            return ux < uy;
    }
    if (x.size() != y.size())
        return x.size() < y.size();
    return x < y;
}

// Whether each entry is a folder, and a file's size: links followed, as
// the Windows program sees them under Wine; one that leads nowhere is
// marked and left out of the listing, as Wine leaves it out.
void SizeEntries(int nFolderFd, const std::vector<std::string>& names, size_t nFrom, size_t nTo,
                 std::vector<FolderEntry>* pEntries)
{
    for (size_t i = nFrom; i < nTo; ++i) {
        struct stat status {};
        const bool bKnown = ::fstatat(nFolderFd, names[i].c_str(), &status, 0) == 0;
        FolderEntry& entry = (*pEntries)[i];
        entry.bFolder = bKnown && S_ISDIR(status.st_mode);
        entry.nBytes = bKnown && !entry.bFolder ? static_cast<std::uint64_t>(status.st_size) : 0;
        if (!bKnown)
            entry.nBytes = kLeadsNowhere;
    }
}

}  // namespace

unsigned ReadingThreads()
{
    return kReadingThreads;
}

unsigned WritingThreads()
{
    return kWritingThreads;
}

PathInfo InfoOf(const std::wstring& path)
{
    struct stat status {};
    if (::stat(Native(path).c_str(), &status) != 0)
        return PathInfo{};
    if (S_ISDIR(status.st_mode))
        return PathInfo{PathKind::Folder, 0};
    if (!S_ISREG(status.st_mode))
        return PathInfo{PathKind::Other, 0};
    return PathInfo{PathKind::File, static_cast<std::uint64_t>(status.st_size)};
}

FileStamp StampOf(const std::wstring& path)
{
    struct stat status {};
    FileStamp stamp;
    if (::lstat(Native(path).c_str(), &status) != 0)
        return stamp;
    stamp.bExists = true;
    stamp.bLink = S_ISLNK(status.st_mode);
    stamp.nDevice = static_cast<std::uint64_t>(status.st_dev);
    stamp.nFile = static_cast<std::uint64_t>(status.st_ino);
    stamp.nBytes = static_cast<std::uint64_t>(status.st_size);
    stamp.nChanged = static_cast<std::uint64_t>(status.st_ctim.tv_sec) * 1000000000u +
                     static_cast<std::uint64_t>(status.st_ctim.tv_nsec);
    return stamp;
}

unsigned long ProcessNumber()
{
    return static_cast<unsigned long>(::getpid());
}

std::wstring PathInFolder(const std::wstring& folder, const std::wstring& name)
{
    return folder + L"/" + name;
}

bool ListFolder(const std::wstring& folder, std::vector<FolderEntry>* pEntries)
{
    pEntries->clear();
    const ScopedFolder listing(::opendir(Native(folder).c_str()));
    if (!listing.IsValid())
        return false;
    std::vector<std::string> names;
    while (const dirent* pEntry = ::readdir(listing.Get())) {
        if (std::strcmp(pEntry->d_name, ".") != 0 && std::strcmp(pEntry->d_name, "..") != 0)
            names.emplace_back(pEntry->d_name);
    }
    pEntries->resize(names.size());
    const int nFolderFd = ::dirfd(listing.Get());
    const size_t nThreads = names.size() > kEntriesForOneThread ? kReadingThreads : 1;
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < nThreads; ++t)
        helpers.emplace_back(SizeEntries, nFolderFd, std::cref(names), names.size() * t / nThreads,
                             names.size() * (t + 1) / nThreads, pEntries);
    SizeEntries(nFolderFd, names, 0, names.size() / nThreads, pEntries);
    for (std::thread& helper : helpers)
        helper.join();
    for (size_t i = 0; i < names.size(); ++i)
        (*pEntries)[i].name = Utf16FromUtf8(names[i]);
    pEntries->erase(std::remove_if(pEntries->begin(), pEntries->end(),
                                   [](const FolderEntry& entry) { return entry.nBytes == kLeadsNowhere; }),
                    pEntries->end());
    std::sort(pEntries->begin(), pEntries->end(), ListedBefore);
    return true;
}

ReadResult ReadFileOfSize(const std::wstring& path, unsigned char* pBuffer, size_t nBytes)
{
    const ScopedDescriptor file(::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsValid())
        return ReadResult::CannotRead;
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) != nBytes)
        return ReadResult::OtherSize;
    return ReadUpTo(file.Get(), pBuffer, nBytes) == nBytes ? ReadResult::Read : ReadResult::CannotRead;
}

bool ReadFileStart(const std::wstring& path, size_t nMaxBytes, std::vector<unsigned char>* pBytes)
{
    pBytes->clear();
    const ScopedDescriptor file(::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (!file.IsValid() || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    pBytes->resize(std::min<std::uint64_t>(static_cast<std::uint64_t>(status.st_size), nMaxBytes));
    pBytes->resize(ReadUpTo(file.Get(), pBytes->data(), pBytes->size()));
    return true;
}

bool WriteNewFile(const std::wstring& path, const unsigned char* pData, size_t nBytes)
{
    const std::string native = Native(path);
    ScopedDescriptor file(::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file.IsValid())
        return false;
    const bool bWritten = WriteAll(file.Get(), pData, nBytes);
    const bool bClosed = file.Close();
    if (!bWritten || !bClosed) {
        ::unlink(native.c_str());
        return false;
    }
    return true;
}

namespace {

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Every replacement in a folder takes the folder's lock for its check and
// move: the lock is the kernel's, so a build that dies leaves none.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder)
        : m_folder(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_folder.IsValid()) {
            while (::flock(m_folder.Get(), LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FolderLock()
    {
        if (m_folder.IsValid())
            ::flock(m_folder.Get(), LOCK_UN);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    ScopedDescriptor m_folder;
};

}  // namespace

ReplaceResult WriteReplacing(const std::wstring& path, const std::wstring& partialPath, const unsigned char* pData,
                             size_t nBytes, const FileStamp& before, std::wstring* pReason)
{
    const std::string partialName = Native(partialPath);
    // Its own file, new: never another build's partial file, never through a link.
    ScopedDescriptor partial(::open(partialName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!partial.IsValid()) {
        *pReason = ErrorText(errno);
        return ReplaceResult::CannotWrite;
    }
    // On disk before it replaces the old file.
    const bool bWritten = WriteAll(partial.Get(), pData, nBytes) && ::fsync(partial.Get()) == 0 && partial.Close();
    if (!bWritten) {
        const int nError = errno;
        partial.Reset();
        ::unlink(partialName.c_str());
        if (Interrupted())
            return ReplaceResult::Interrupted;
        *pReason = ErrorText(nError);
        return ReplaceResult::CannotWrite;
    }
    const std::string target = Native(path);
    const FolderLock lock(FolderOf(target));
    if (Interrupted()) {
        ::unlink(partialName.c_str());
        return ReplaceResult::Interrupted;
    }
    if (StampOf(path) != before) {
        ::unlink(partialName.c_str());
        return ReplaceResult::ChangedMeanwhile;
    }
    if (::rename(partialName.c_str(), target.c_str()) != 0) {
        *pReason = ErrorText(errno);
        ::unlink(partialName.c_str());
        return ReplaceResult::CannotReplace;
    }
    return ReplaceResult::Replaced;
}

bool MoveFolderToNew(const std::wstring& from, const std::wstring& to, std::wstring* pReason)
{
    // Never over a folder that appeared meanwhile, even an empty one.
    if (::renameat2(AT_FDCWD, Native(from).c_str(), AT_FDCWD, Native(to).c_str(), RENAME_NOREPLACE) != 0) {
        *pReason = ErrorText(errno);
        return false;
    }
    return true;
}

namespace {

// root's subfolder opened without following a link: root as it was given,
// the subfolder never through a link.
BelowResult OpenBelow(const std::wstring& root, const std::wstring& subfolder, ScopedDescriptor* pFolder,
                      std::wstring* pReason)
{
    ScopedDescriptor top(::open(Native(root).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.IsValid()) {
        *pReason = ErrorText(errno);
        return BelowResult::Failed;
    }
    if (subfolder.empty()) {
        *pFolder = std::move(top);
        return BelowResult::Done;
    }
    ScopedDescriptor below(
        ::openat(top.Get(), Native(subfolder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!below.IsValid()) {
        const int nError = errno;
        struct stat status {};
        if (::fstatat(top.Get(), Native(subfolder).c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
            return S_ISLNK(status.st_mode) ? BelowResult::Link : BelowResult::NotFolder;
        *pReason = ErrorText(nError);
        return BelowResult::Failed;
    }
    *pFolder = std::move(below);
    return BelowResult::Done;
}

}  // namespace

BelowResult MakeFolderBelow(const std::wstring& root, const std::wstring& name, std::wstring* pReason)
{
    ScopedDescriptor top;
    const BelowResult opened = OpenBelow(root, std::wstring(), &top, pReason);
    if (opened != BelowResult::Done)
        return opened;
    if (::mkdirat(top.Get(), Native(name).c_str(), 0777) == 0)
        return BelowResult::Done;
    const int nError = errno;
    struct stat status {};
    if (nError == EEXIST && ::fstatat(top.Get(), Native(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(status.st_mode))
            return BelowResult::Link;
        return S_ISDIR(status.st_mode) ? BelowResult::Exists : BelowResult::NotFolder;
    }
    *pReason = ErrorText(nError);
    return BelowResult::Failed;
}

BelowResult WriteNewFileBelow(const std::wstring& root, const std::wstring& subfolder, const std::wstring& name,
                              const unsigned char* pData, size_t nBytes, std::wstring* pReason)
{
    ScopedDescriptor folder;
    const BelowResult opened = OpenBelow(root, subfolder, &folder, pReason);
    if (opened != BelowResult::Done)
        return opened;
    const std::string native = Native(name);
    ScopedDescriptor file(
        ::openat(folder.Get(), native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file.IsValid()) {
        const int nError = errno;
        struct stat status {};
        if (nError == EEXIST && ::fstatat(folder.Get(), native.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
            return S_ISLNK(status.st_mode) ? BelowResult::Link : BelowResult::Exists;
        *pReason = ErrorText(nError);
        return BelowResult::Failed;
    }
    const bool bWritten = WriteAll(file.Get(), pData, nBytes);
    const int nError = errno;
    const bool bClosed = file.Close();
    if (!bWritten || !bClosed) {
        *pReason = ErrorText(bWritten ? errno : nError);
        ::unlinkat(folder.Get(), native.c_str(), 0);
        return BelowResult::Failed;
    }
    return BelowResult::Done;
}

bool MakeFolder(const std::wstring& path, std::wstring* pReason)
{
    if (::mkdir(Native(path).c_str(), 0777) == 0)
        return true;
    if (pReason != nullptr)
        *pReason = ErrorText(errno);
    return false;
}

void RemoveFile(const std::wstring& path)
{
    ::unlink(Native(path).c_str());
}

void RemoveEmptyFolder(const std::wstring& path)
{
    ::rmdir(Native(path).c_str());
}

}  // namespace picture_library

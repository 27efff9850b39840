#include "tools/picture_library/platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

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

std::string Native(const std::wstring& path)
{
    return Utf8FromUtf16(path);
}

std::wstring ErrorText(int nError)
{
    return Utf16FromUtf8(std::strerror(nError));
}

bool WriteAll(int fd, const unsigned char* pData, size_t nBytes)
{
    while (nBytes > 0) {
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
// the Windows program sees them under Wine; one that leads nowhere is a
// file of no bytes.
void SizeEntries(int nFolderFd, const std::vector<std::string>& names, size_t nFrom, size_t nTo,
                 std::vector<FolderEntry>* pEntries)
{
    for (size_t i = nFrom; i < nTo; ++i) {
        struct stat status {};
        const bool bKnown = ::fstatat(nFolderFd, names[i].c_str(), &status, 0) == 0;
        FolderEntry& entry = (*pEntries)[i];
        entry.bFolder = bKnown && S_ISDIR(status.st_mode);
        entry.nBytes = bKnown && !entry.bFolder ? static_cast<std::uint64_t>(status.st_size) : 0;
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
    return PathInfo{PathKind::File, static_cast<std::uint64_t>(status.st_size)};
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

ReplaceResult WriteReplacing(const std::wstring& path, const std::wstring& partialPath, const unsigned char* pData,
                             size_t nBytes, std::wstring* pReason)
{
    const std::string partialName = Native(partialPath);
    ScopedDescriptor partial(::open(partialName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    // On disk before it replaces the old file.
    const bool bWritten =
        partial.IsValid() && WriteAll(partial.Get(), pData, nBytes) && ::fsync(partial.Get()) == 0 && partial.Close();
    if (!bWritten) {
        *pReason = ErrorText(errno);
        partial.Reset();
        ::unlink(partialName.c_str());
        return ReplaceResult::CannotWrite;
    }
    if (::rename(partialName.c_str(), Native(path).c_str()) != 0) {
        *pReason = ErrorText(errno);
        ::unlink(partialName.c_str());
        return ReplaceResult::CannotReplace;
    }
    return ReplaceResult::Replaced;
}

bool MakeFolder(const std::wstring& path)
{
    return ::mkdir(Native(path).c_str(), 0777) == 0;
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

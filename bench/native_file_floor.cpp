// lumbek-file-floor: what any native builder or extractor of a library
// must do at least, the floors the benchmark sets the native
// lumbek-pictures against. A native program (built by native/), timed by
// the benchmark's script.
//
//   lumbek-file-floor read FOLDER               list the folder, then open, size, read and close
//                                               each of its *.gif files, one by one
//   lumbek-file-floor write FOLDER COUNT BYTES  make the folder and COUNT new files in it,
//                                               U+0001.gif upwards, of BYTES bytes each, one by one

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/picture_library/platform/posix_owners.h"

namespace {

bool EndsWithGif(const std::string& name)
{
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".gif") == 0;
}

// The file's bytes read whole into *pBytes; false when it cannot be.
bool ReadWhole(const std::string& path, std::vector<char>* pBytes)
{
    const picture_library::ScopedDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (!file.IsValid() || ::fstat(file.Get(), &status) != 0)
        return false;
    pBytes->resize(static_cast<size_t>(status.st_size));
    size_t nDone = 0;
    while (nDone < pBytes->size()) {
        const ssize_t nRead = ::read(file.Get(), pBytes->data() + nDone, pBytes->size() - nDone);
        if (nRead <= 0)
            return false;
        nDone += static_cast<size_t>(nRead);
    }
    return true;
}

int ReadFolder(const std::string& folder)
{
    std::vector<std::string> names;
    {
        const picture_library::ScopedFolder listing(::opendir(folder.c_str()));
        if (!listing.IsValid())
            return 1;
        while (const dirent* pEntry = ::readdir(listing.Get())) {
            if (EndsWithGif(pEntry->d_name))
                names.emplace_back(pEntry->d_name);
        }
    }
    unsigned long long nBytes = 0;
    std::vector<char> bytes;
    for (const std::string& name : names) {
        if (!ReadWhole(folder + "/" + name, &bytes))
            return 1;
        nBytes += bytes.size();
    }
    std::printf("read %zu files, %llu bytes\n", names.size(), nBytes);
    return 0;
}

int WriteFiles(const std::string& folder, unsigned long nFiles, size_t nBytes)
{
    if (::mkdir(folder.c_str(), 0777) != 0)
        return 1;
    const std::vector<char> bytes(nBytes, 'x');
    for (unsigned long i = 1; i <= nFiles; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "/U+%04lX.gif", i);
        picture_library::ScopedDescriptor file(
            ::open((folder + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!file.IsValid() || ::write(file.Get(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            !file.Close())
            return 1;
    }
    std::printf("wrote %lu files of %zu bytes\n", nFiles, nBytes);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "read" && argc == 3)
        return ReadFolder(argv[2]);
    if (mode == "write" && argc == 5)
        return WriteFiles(argv[2], std::strtoul(argv[3], nullptr, 10), std::strtoul(argv[4], nullptr, 10));
    std::fprintf(stderr, "usage: lumbek-file-floor read FOLDER\n"
                         "       lumbek-file-floor write FOLDER COUNT BYTES\n");
    return 2;
}

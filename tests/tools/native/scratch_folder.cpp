#include "tests/tools/native/scratch_folder.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/picture_library/support/utf16_text.h"

namespace tools_native_test {

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "lumbek-native-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) != nullptr)
        m_path = name.data();
}

ScratchFolder::~ScratchFolder()
{
    // With an error code, remove_all reports failure without throwing out of the destructor; an
    // empty path means no folder was made.
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

std::wstring ScratchFolder::Path() const
{
    return picture_library::Utf16FromUtf8(m_path);
}

bool PutFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

std::string FileBytes(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::string();
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
    // lstat looks at the link itself, so a dangling link exists here.
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace tools_native_test

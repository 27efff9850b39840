#pragma once
// A folder of the test's own under the system's temporary folder, removed
// with everything in it at the end of the test.

#include <string>

namespace tools_native_test {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Its path, as UTF-8 bytes and as the tools hold it.
    const std::string& Native() const { return m_path; }
    std::wstring Path() const;

private:
    std::string m_path;
};

// Writes the bytes to the file (UTF-8 path); false when it cannot.
bool PutFile(const std::string& path, const std::string& bytes);
// The file's bytes; empty when it is no file or cannot be read.
std::string FileBytes(const std::string& path);
bool Exists(const std::string& path);

}  // namespace tools_native_test

#pragma once
// Where tests find their fixtures and scratch space.

#include <windows.h>

#include <string>

namespace test_support {

// The folder of the running test program (bin/, beside lumbek.dll).
std::wstring ProgramFolder();
// A file under the build's fixture folder ($LUMBEK_FIXTURES), as a Windows path.
std::wstring FixturePath(const std::wstring& relative);
// Reads a whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
// Writes a whole file, replacing it.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

// A fresh folder, removed with everything in it when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::wstring& Path() const { return m_path; }
    // Creates a subfolder (and its parents) and returns its path.
    std::wstring MakeFolder(const std::wstring& relative) const;

private:
    std::wstring m_path;
};

void RemoveTree(const std::wstring& path);

}  // namespace test_support

#pragma once
// What the build section times the builder against: merely reading the
// same picture files, and windres with the linker building the same
// library from a resource script; and its inputs.

#include <windows.h>

#include <string>
#include <vector>

namespace bench {

// Runs a shell script on the Unix side, where the build's tools are (Wine
// starts a Unix program detached: its end is seen by a marker file the
// script writes). False when not under Wine or when the script failed.
class UnixScript {
public:
    // Writes the script into workFolder, which holds no other script.
    bool Prepare(const std::wstring& workFolder, const std::string& script);
    // *pSeconds: how long the script's commands took, timed by the script
    // itself (bash's clock), without Wine's start of it and the wait for
    // its marker.
    bool Run(double* pSeconds = nullptr) const;
    const std::string& UnixFolder() const { return m_unixFolder; }

private:
    std::wstring m_workFolder;
    std::string m_unixFolder;
};

// The Unix path of a Windows path, or empty when not under Wine.
std::string UnixPath(const std::wstring& path);

// Fills folder with nPictures files named U+0001.gif upwards, holding the
// sample pictures' bytes in turn. Made on the Unix side: creating a file in
// a folder of thousands costs Wine a scan of the folder each time.
bool MakePictureFolder(const std::wstring& samplesFolder, size_t nPictures, const std::wstring& folder);

// What any builder must do at least: list the folder, then open, read and
// close every picture file. Returns the bytes read.
unsigned long long ReadEveryPicture(const std::wstring& folder);

// windres and the linker building the same library from a resource script.
class WindresBuild {
public:
    // Writes the index and the resource script for the folder's pictures
    // into workFolder. False (with the reason) when not under Wine.
    bool Prepare(const std::wstring& picturesFolder, const std::wstring& workFolder, std::wstring* pProblem);
    // Builds the library; false when it was not made.
    bool Run(double* pSeconds = nullptr) const { return m_script.Run(pSeconds); }

private:
    UnixScript m_script;
};

// The native build's programs (build/native/bin): lumbek-pictures and the
// read loop, a floor that lists a folder and reads its *.gif files one by
// one. Their Unix paths, or empty when not under Wine.
std::string NativeProgram(const std::string& name);

}  // namespace bench

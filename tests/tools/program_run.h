#pragma once
// bin/lumbek-pictures.exe run as a user runs it, in a process of its own,
// with its output read from pipes.

#include <windows.h>

#include <string>
#include <vector>

namespace tools_test {

struct ProgramRun {
    DWORD nExitCode = 0xFFFFFFFF;  // also when it could not be started
    std::wstring out;  // stdout, decoded from UTF-8
    std::wstring err;  // stderr, decoded from UTF-8, then any failure of the run itself
};

// A run that has not ended after this long is ended, and says so in err:
// a hung program fails its test in minutes, not at CTest's timeout.
constexpr DWORD kLongestRunMs = 5 * 60 * 1000;

ProgramRun RunPictureTool(const std::vector<std::wstring>& arguments);

// The lines of a text, without their "\n".
std::vector<std::wstring> Lines(const std::wstring& text);

bool Exists(const std::wstring& path);

// The partial files that the tool writes beside a library
// (LIBRARY.<process>.partial) found there: none once a build has ended.
std::vector<std::wstring> PartialFilesBeside(const std::wstring& library);

}  // namespace tools_test

#pragma once
// What the demo host did, line by line with the time since start, in a file
// (UTF-8) for the scripts and tests that follow a run. Safe to use from the
// driver thread.

#include <windows.h>

#include <string>

#include "framework/scoped_handle.h"

class ProgressLog {
public:
    ProgressLog();
    ProgressLog(const ProgressLog&) = delete;
    ProgressLog& operator=(const ProgressLog&) = delete;

    // Appends to the file from now on; false when it cannot be created.
    bool OpenFile(const std::wstring& path);

    // Writes the line with its time stamp, and returns what it wrote.
    std::wstring Write(const std::wstring& line);

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    CScopedFile m_file;
    ULONGLONG m_startTicks;
};

// Control characters as escapes ("\r\n" as the four characters), so that a
// text stays on one log line.
std::wstring Escaped(const std::wstring& text);

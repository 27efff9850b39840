#include "tools/demo_host/progress_log.h"

#include <cwchar>

#include "tools/demo_host/char_data.h"

ProgressLog::ProgressLog() : m_startTicks(GetTickCount64())
{
}

bool ProgressLog::OpenFile(const std::wstring& path)
{
    m_file.Reset(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    return m_file.IsValid();
}

std::wstring ProgressLog::Write(const std::wstring& line)
{
    wchar_t stamp[32];
    swprintf(stamp, 32, L"%6llu ms  ", static_cast<unsigned long long>(GetTickCount64() - m_startTicks));
    std::wstring text = stamp + line;  // not const: returned by move

    // One lock around the whole write keeps lines from two threads from mixing.
    AcquireSRWLockExclusive(&m_lock);
    if (m_file.IsValid()) {
        const std::string bytes = WideToUtf8(text + L"\n");
        DWORD nWritten = 0;
        WriteFile(m_file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &nWritten, nullptr);
    }
    ReleaseSRWLockExclusive(&m_lock);
    return text;
}

std::wstring Escaped(const std::wstring& text)
{
    std::wstring escaped;
    for (const wchar_t ch : text) {
        // The backslash is doubled too, so a typed "\n" differs from a real line break; a tab
        // becomes \x09.
        if (ch == L'\r')
            escaped += L"\\r";
        else if (ch == L'\n')
            escaped += L"\\n";
        else if (ch == L'\\')
            escaped += L"\\\\";
        else if (ch < 0x20) {
            wchar_t code[8];
            swprintf(code, 8, L"\\x%02X", static_cast<unsigned>(ch));
            escaped += code;
        } else
            escaped += ch;
    }
    return escaped;
}

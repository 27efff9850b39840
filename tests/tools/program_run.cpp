#include "tests/tools/program_run.h"

#include <cstdio>
#include <string>

#include "tests/support/paths.h"
#include "tests/support/win32_threads.h"

namespace tools_test {
namespace {

constexpr int kStartAttempts = 3;
constexpr DWORD kStartRetryMs = 500;

// Gets the complete output, so a character whose bytes were split between two reads is whole here.
// MultiByteToWideChar rejects a length of zero, hence the early return.
std::wstring FromUtf8(const std::string& bytes)
{
    if (bytes.empty())
        return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
}

std::string ReadAll(HANDLE hPipe)
{
    std::string bytes;
    char buffer[4096];
    DWORD nRead = 0;
    // ReadFile fails once the last write end is closed and the pipe is empty: that is the normal
    // end of the output.
    while (ReadFile(hPipe, buffer, sizeof(buffer), &nRead, nullptr) && nRead > 0)
        bytes.append(buffer, nRead);
    return bytes;
}

}  // namespace

ProgramRun RunPictureTool(const std::vector<std::wstring>& arguments)
{
    const std::wstring program = test_support::ProgramFolder() + L"\\lumbek-pictures.exe";
    std::wstring commandLine = L"\"" + program + L"\"";
    for (const std::wstring& argument : arguments)
        commandLine += L" \"" + argument + L"\"";

    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE hOutRead = nullptr, hOutWrite = nullptr, hErrRead = nullptr, hErrWrite = nullptr;
    ProgramRun run;
    if (!CreatePipe(&hOutRead, &hOutWrite, &inherit, 0) || !CreatePipe(&hErrRead, &hErrWrite, &inherit, 0)) {
        run.err = L"program_run: no pipe (error " + std::to_wstring(GetLastError()) + L")";
        return run;
    }
    SetHandleInformation(hOutRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(hErrRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = hOutWrite;
    startup.hStdError = hErrWrite;
    PROCESS_INFORMATION process{};
    // Under load Wine has been seen to refuse a start (error 1359) that the
    // next attempt makes: a start is tried again, and every refusal said,
    // unless the program itself is missing.
    std::wstring startErrors;
    BOOL bStarted = FALSE;
    for (int nAttempt = 0; nAttempt < kStartAttempts && !bStarted; ++nAttempt) {
        if (nAttempt > 0)
            Sleep(kStartRetryMs);
        bStarted = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                  nullptr, nullptr, &startup, &process);
        if (bStarted)
            break;
        const DWORD nError = GetLastError();
        startErrors += (startErrors.empty() ? L"error " : L", then ") + std::to_wstring(nError);
        if (nError == ERROR_FILE_NOT_FOUND || nError == ERROR_PATH_NOT_FOUND)
            break;
    }
    CloseHandle(hOutWrite);
    CloseHandle(hErrWrite);
    if (bStarted) {
        std::string out;
        std::string err;
        test_support::WorkerThread outReader([&] { out = ReadAll(hOutRead); });
        test_support::WorkerThread errReader([&] { err = ReadAll(hErrRead); });
        // Ending it closes its ends of the pipes, which ends the readers.
        const bool bEnded = WaitForSingleObject(process.hProcess, kLongestRunMs) == WAIT_OBJECT_0;
        if (!bEnded)
            TerminateProcess(process.hProcess, 0xFFFFFFFF);
        outReader.Join();
        errReader.Join();
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &run.nExitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        run.out = FromUtf8(out);
        run.err = FromUtf8(err);
        // Said in the test's log, not in what the program wrote, which
        // the tests compare.
        if (!startErrors.empty())
            std::fwprintf(stderr, L"program_run: started after the platform refused (%ls)\n", startErrors.c_str());
        if (!bEnded)
            run.err += L"program_run: still running after " + std::to_wstring(kLongestRunMs / 1000) + L" s; ended";
    } else {
        run.err = L"program_run: could not be started (" + startErrors + L")";
    }
    CloseHandle(hOutRead);
    CloseHandle(hErrRead);
    return run;
}

// A final newline adds no empty line: "a\n\nb\n" gives "a", "" and "b". An empty text gives no
// lines.
std::vector<std::wstring> Lines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find(L'\n', from);
        if (end == std::wstring::npos)
            end = text.size();
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::wstring> PartialFilesBeside(const std::wstring& library)
{
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW entry{};
    const HANDLE hFind = FindFirstFileW((library + L".*.partial").c_str(), &entry);
    if (hFind == INVALID_HANDLE_VALUE)
        return found;
    do {
        found.emplace_back(entry.cFileName);
    } while (FindNextFileW(hFind, &entry));
    FindClose(hFind);
    return found;
}

}  // namespace tools_test

// lumbek-pictures, the native Linux program: builds, lists, checks and
// extracts picture libraries with the same output, files and exit codes as
// the Windows program (tool_commands.h). It reads a library's file itself
// (there is no loader to map it), and has no decoder: build --check and
// check run every check before a decode, and say so. Its arguments and
// output are UTF-8, held as UTF-16 units in between (utf16_text.h).

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/picture_library/command_line/tool_commands.h"
#include "tools/picture_library/platform/interruption.h"
#include "tools/picture_library/support/utf16_text.h"

namespace {

// A fault anywhere ends the process with the tool's own failure code, as
// the Windows program's does, not the system's report and signal. Only
// calls that are safe in a signal handler.
void Write(const char* pszText)
{
    static_cast<void>(::write(STDERR_FILENO, pszText, std::strlen(pszText)));
}

void ReportFault(int nSignal)
{
    Write("lumbek-pictures: internal failure: signal ");
    const char digits[] = {static_cast<char>('0' + nSignal / 10 % 10), static_cast<char>('0' + nSignal % 10), '\0'};
    Write(nSignal >= 10 ? digits : digits + 1);
    Write("; nothing was written\n");
    ::_exit(picture_library::kExitToolFailed);
}

void ReportFaults()
{
    for (const int nSignal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction action {};
        action.sa_handler = ReportFault;
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        ::sigaction(nSignal, &action, nullptr);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    ReportFaults();
    picture_library::CatchInterruptions();
    std::vector<std::wstring> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(picture_library::Utf16FromUtf8(argv[i]));
    return picture_library::RunTool(arguments, nullptr);
}

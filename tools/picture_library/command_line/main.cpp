// lumbek-pictures, the Windows program: builds, lists, checks and extracts
// picture libraries (tool_commands.h), reading them as the plug-in reads
// them, through the system's loader, and decoding with the system's
// decoder.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/picture_library/platform/interruption.h"
#include "tools/picture_library/platform/picture_decoding.h"
#include "tools/picture_library/command_line/tool_commands.h"

namespace {

// A fault anywhere ends the process with the tool's own failure code, not
// the system's crash report and code.
LONG WINAPI ReportFault(EXCEPTION_POINTERS* pException)
{
    wchar_t text[96];
    std::swprintf(text, 96, L"internal failure: exception 0x%08lX; nothing was written",
                  static_cast<unsigned long>(pException->ExceptionRecord->ExceptionCode));
    picture_library::ReportError(text);
    ExitProcess(picture_library::kExitToolFailed);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    SetUnhandledExceptionFilter(ReportFault);
    picture_library::CatchInterruptions();
    const std::vector<std::wstring> arguments(argv + std::min(argc, 1), argv + argc);
    return picture_library::RunTool(arguments, picture_library::DecodeEach);
}

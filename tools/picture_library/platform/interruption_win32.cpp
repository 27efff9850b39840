#include "tools/picture_library/platform/interruption.h"

#include <windows.h>

#include <atomic>

namespace picture_library {
namespace {

// As the shells of both systems number them: SIGINT and SIGTERM.
constexpr int kCtrlC = 2;
constexpr int kEnded = 15;

std::atomic<int> g_nSignal{0};

// On the system's own thread: the first event asks the work to stop, a
// second one is left to the system, which ends the process.
BOOL WINAPI AskToStop(DWORD nEvent)
{
    if (g_nSignal.load() != 0)
        return FALSE;
    g_nSignal.store(nEvent == CTRL_C_EVENT ? kCtrlC : kEnded);
    return TRUE;
}

}  // namespace

void CatchInterruptions()
{
    SetConsoleCtrlHandler(AskToStop, TRUE);
}

bool Interrupted()
{
    return g_nSignal.load(std::memory_order_relaxed) != 0;
}

int InterruptedExitCode()
{
    return 128 + g_nSignal.load();
}

std::wstring InterruptedText()
{
    return L"interrupted (signal " + std::to_wstring(g_nSignal.load()) +
           L"): stopped, and what this run had written is removed";
}

}  // namespace picture_library

#include "tools/picture_library/platform/interruption.h"

#include <signal.h>

#include <atomic>

namespace picture_library {
namespace {

// Lock-free, so a signal handler may set it.
std::atomic<int> g_nSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

void AskToStop(int nSignal)
{
    g_nSignal.store(nSignal);
}

}  // namespace

void CatchInterruptions()
{
    for (const int nSignal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal this process was started to ignore (a background job,
        // nohup) stays ignored.
        struct sigaction inherited {};
        if (::sigaction(nSignal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = AskToStop;
        // The second one ends the process as the system would.
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        ::sigaction(nSignal, &action, nullptr);
    }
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

#pragma once
// Ctrl-C and SIGTERM (natively; on Windows Ctrl-C, Ctrl-Break and the
// console's closing) ask the work to stop rather than end the process:
// writes stop between chunks and files, what this run wrote is removed,
// and the program says so and exits with 128 + the signal's number
// (130 for Ctrl-C, 143 for SIGTERM), as a shell reports a process that
// the signal ended. A second signal ends the process at once.

#include <string>

namespace picture_library {

// Called once by each program's main, before any work.
void CatchInterruptions();

// Whether a signal asked the work to stop.
bool Interrupted();

// 128 + the signal's number; meaningful once Interrupted().
int InterruptedExitCode();

// The line for an outcome that an interruption ended.
std::wstring InterruptedText();

}  // namespace picture_library

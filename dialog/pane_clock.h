#pragma once
// What the pane's animations are paced by: the system's setting for
// animations inside windows, and a clock in milliseconds.

// On when it cannot be read, as it is by default.
bool ClientAreaAnimationOn();
// A monotonic clock (the performance counter), in milliseconds.
long long NowMs();

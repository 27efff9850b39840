#pragma once
// Work on many pictures shared out among threads, while the calling thread
// shows the progress.

#include <cstddef>
#include <functional>

#include "tools/picture_library/support/progress.h"

namespace picture_library {

// Runs work(i) for every i below n on nThreads threads, handing out i in
// ascending order; each finished i advances the progress. With
// bStopAtFailure, once work returns false no further i is handed out, and
// every i below the failing one has still been done, so the first failure
// in order is always found.
void RunInParallel(size_t n, unsigned nThreads, bool bStopAtFailure, const std::function<bool(size_t)>& work,
                   ProgressLine* pProgress);

}  // namespace picture_library

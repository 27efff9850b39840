#include "tools/picture_library/parallel_work.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace picture_library {

void RunInParallel(size_t n, unsigned nThreads, bool bStopAtFailure, const std::function<bool(size_t)>& work,
                   ProgressLine* pProgress)
{
    std::atomic<size_t> nNext{0};
    std::atomic<bool> bStop{false};
    std::atomic<unsigned> nFinished{0};
    // An i once handed out is always done: so all below a failure are.
    auto worker = [&] {
        while (!bStop) {
            const size_t i = nNext++;
            if (i >= n)
                break;
            if (!work(i) && bStopAtFailure)
                bStop = true;
            pProgress->Advance();
        }
        ++nFinished;
    };
    nThreads = static_cast<unsigned>(std::max<size_t>(1, std::min<size_t>(nThreads, n)));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < nThreads; ++t)
        threads.emplace_back(worker);
    while (nFinished < nThreads) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pProgress->ShowIfDue();
    }
    for (std::thread& thread : threads)
        thread.join();
}

}  // namespace picture_library

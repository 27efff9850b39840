#include "tools/picture_library/support/parallel_work.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/picture_library/platform/interruption.h"

namespace picture_library {

namespace {

constexpr std::chrono::milliseconds kProgressEvery{20};

}  // namespace

void RunInParallel(size_t n, unsigned nThreads, bool bStopAtFailure, const std::function<bool(size_t)>& work,
                   ProgressLine* pProgress)
{
    std::atomic<size_t> nNext{0};
    std::atomic<bool> bStop{false};
    std::mutex finishing;
    std::condition_variable finished;
    unsigned nFinished = 0;
    // An i once handed out is always done: so all below a failure are.
    auto worker = [&] {
        while (!bStop && !Interrupted()) {
            const size_t i = nNext++;
            if (i >= n)
                break;
            if (!work(i) && bStopAtFailure)
                bStop = true;
            pProgress->Advance();
        }
        const std::lock_guard<std::mutex> lock(finishing);
        ++nFinished;
        finished.notify_one();
    };
    nThreads = static_cast<unsigned>(std::max<size_t>(1, std::min<size_t>(nThreads, n)));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < nThreads; ++t)
        threads.emplace_back(worker);
    // The progress meanwhile; woken as the last worker ends, not at the
    // next turn of the clock.
    std::unique_lock<std::mutex> lock(finishing);
    while (!finished.wait_for(lock, kProgressEvery, [&] { return nFinished == nThreads; })) {
        lock.unlock();
        pProgress->ShowIfDue();
        lock.lock();
    }
    lock.unlock();
    for (std::thread& thread : threads)
        thread.join();
}

}  // namespace picture_library

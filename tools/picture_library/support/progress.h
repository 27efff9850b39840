#pragma once
// A progress line on stderr for long work: count, total, the current rate
// and the time left at that rate, rewritten in place at most a few times a
// second and ended with a newline. Workers on
// any thread count; only the thread that owns the line prints it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace picture_library {

class ProgressLine {
public:
    // bShown false: counts, prints nothing.
    explicit ProgressLine(bool bShown);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Start(const std::wstring& what, size_t nTotal);
    void Advance() { m_nDone.fetch_add(1, std::memory_order_relaxed); }
    // Prints the line when the last print is long enough ago.
    void ShowIfDue();
    // Prints the final count and ends the line.
    void Finish();

private:
    void Show();

    bool m_bShown;
    std::wstring m_what;
    size_t m_nTotal = 0;
    std::atomic<size_t> m_nDone{0};
    std::uint64_t m_nStartMs = 0;
    std::uint64_t m_nShownMs = 0;
    size_t m_nShownLength = 0;
    // Counts of the last seconds: the rate now, which the average since the
    // start would hide when the work slows down (as Wine does with the files
    // of a folder).
    struct Sample {
        std::uint64_t nMs;
        size_t nDone;
    };
    std::deque<Sample> m_recent;
    bool m_bStarted = false;
};

}  // namespace picture_library

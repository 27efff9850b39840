/*
 * Times competing pieces of work and prints how they compare. Run collects one time per contender
 * and repetition, scales it to a single operation and reduces each contender's times to a median.
 * Those medians feed the printed rows, the ratios and goals, and the returned vector, which keeps
 * the contenders' order. PrintSamples formats samples timed elsewhere with the same Median and
 * FormatTime. Times are in seconds until they are printed.
 */
#include "bench/bench.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

volatile long long g_sink = 0;

std::string FormatTime(double seconds)
{
    char text[32];
    if (seconds < 1e-6)
        std::snprintf(text, sizeof(text), "%8.1f ns", seconds * 1e9);
    else if (seconds < 1e-3)
        std::snprintf(text, sizeof(text), "%8.2f us", seconds * 1e6);
    else
        std::snprintf(text, sizeof(text), "%8.3f ms", seconds * 1e3);
    return text;
}

}  // namespace

void Consume(long long value)
{
    // Reading and writing a volatile is a side effect the compiler must keep, so the work that
    // produced value cannot be dropped as unused.
    g_sink = g_sink + value;
}

double Seconds()
{
    // The counter's frequency is fixed while the system runs, so it is queried once, on the first
    // call.
    static const double frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / frequency;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    // An even count averages the middle two: 1, 2, 4, 9 gives 3. An empty input has already
    // returned 0.
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::vector<double> Run(const Comparison& comparison, const Options& options)
{
    const size_t nContenders = comparison.contenders.size();
    std::vector<std::vector<double>> times(nContenders);
    // One untimed round first: first-use costs (loading codecs, faulting in
    // pages) are not what is measured.
    if (comparison.bWarmUp) {
        for (const Contender& contender : comparison.contenders)
            contender.timedRun ? static_cast<void>(contender.timedRun()) : contender.run();
    }
    const int nRepetitions = comparison.nRepetitions > 0 ? comparison.nRepetitions : options.nRepetitions;
    for (int repetition = 0; repetition < nRepetitions; ++repetition) {
        for (size_t k = 0; k < nContenders; ++k) {
            // Even repetitions go forwards and odd ones backwards: with three contenders 0, 1, 2
            // and then 2, 1, 0. Times are stored under i, not k, so they stay with their
            // contender.
            const size_t i = repetition % 2 == 0 ? k : nContenders - 1 - k;
            const Contender& contender = comparison.contenders[i];
            double elapsed = 0;
            // A contender that times itself has its returned seconds added up, which leaves its
            // start-up cost out; otherwise the clock here spans the whole batch of calls, loop
            // overhead included.
            if (contender.timedRun) {
                for (int call = 0; call < comparison.nCallsPerRepetition; ++call)
                    elapsed += contender.timedRun();
            } else {
                const double start = Seconds();
                for (int call = 0; call < comparison.nCallsPerRepetition; ++call)
                    contender.run();
                elapsed = Seconds() - start;
            }
            // 2 ms for 200 calls of 5 operations is stored as 2 us.
            times[i].push_back(elapsed / comparison.nCallsPerRepetition / comparison.nOpsPerCall);
        }
    }
    std::vector<double> medians;
    for (const auto& t : times)
        medians.push_back(Median(t));

    std::printf("%s\n", comparison.title.c_str());
    for (size_t i = 0; i < nContenders; ++i) {
        std::printf("  %-44s %s", comparison.contenders[i].label.c_str(), FormatTime(medians[i]).c_str());
        if (i > 0 && medians[i] > 0) {
            // Below 1 means the first contender is faster: 2 ms against 4 ms prints 0.50 and meets
            // a goal of 0.50.
            const double ratio = medians[0] / medians[i];
            std::printf("   ours/this %5.2f", ratio);
            // The comparison's own goal, when set, overrides the second contender's; later rows
            // use only their own.
            const double goal = i == 1 && comparison.goal > 0 ? comparison.goal : comparison.contenders[i].goal;
            if (goal > 0)
                std::printf("   goal <= %.2f: %s", goal, ratio <= goal ? "met" : "MISSED");
        }
        std::printf("\n");
    }
    for (const Ratio& ratio : comparison.ratios) {
        // A ratio naming a row that was not added, or dividing by a zero median, is skipped.
        if (ratio.nOf >= nContenders || ratio.nAgainst >= nContenders || medians[ratio.nAgainst] <= 0)
            continue;
        const double value = medians[ratio.nOf] / medians[ratio.nAgainst];
        std::printf("  %s / %s: %.2f", comparison.contenders[ratio.nOf].label.c_str(),
                    comparison.contenders[ratio.nAgainst].label.c_str(), value);
        if (ratio.goal > 0)
            std::printf("   goal <= %.2f: %s", ratio.goal, value <= ratio.goal ? "met" : "MISSED");
        std::printf("\n");
    }
    std::printf("  (median of %d repetitions of %d x %d operations)\n\n", nRepetitions,
                comparison.nCallsPerRepetition, comparison.nOpsPerCall);
    std::fflush(stdout);
    return medians;
}

void PrintSamples(const std::string& title, const std::vector<std::pair<std::string, std::vector<double>>>& rows)
{
    std::printf("%s\n", title.c_str());
    for (const auto& [label, samples] : rows) {
        std::vector<double> sorted = samples;
        std::sort(sorted.begin(), sorted.end());
        // Quartiles are picked by index without interpolation: 8 samples use sorted positions 2
        // and 6, and a single sample serves as both.
        const double q1 = sorted.empty() ? 0 : sorted[sorted.size() / 4];
        const double q3 = sorted.empty() ? 0 : sorted[sorted.size() * 3 / 4];
        std::printf("  %-44s %s   (quartiles %s, %s; %zu samples)\n", label.c_str(), FormatTime(Median(samples)).c_str(),
                    FormatTime(q1).c_str(), FormatTime(q3).c_str(), samples.size());
    }
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace bench

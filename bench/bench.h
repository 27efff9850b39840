#pragma once
// Side-by-side timing: the contenders of one comparison run in turn within
// each repetition (the order alternating), and each is reported by the
// median of its repetitions, so that drift and warm-up hit all alike.

#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Contender {
    std::string label;
    std::function<void()> run = nullptr;  // one call = nOpsPerCall operations
    // Goal for the first contender against this one: at most goal times
    // its time; 0 when there is none.
    double goal = 0;
    // Instead of run, when set: one call that returns the seconds it timed
    // itself, where the work runs (a Unix program timed by its script,
    // without Wine's start of the script).
    std::function<double()> timedRun = nullptr;
};

// One contender's time against another's, besides each against the first:
// of / against, with a goal it should be at most (0: none).
struct Ratio {
    size_t nOf;
    size_t nAgainst;
    double goal = 0;
};

struct Comparison {
    std::string title;
    int nOpsPerCall = 1;
    int nCallsPerRepetition = 1;
    // Goal for the first contender against the second: at most goal times
    // its time; 0 when there is none.
    double goal = 0;
    // Repetitions, when not the run's own (Options::nRepetitions); and
    // whether one untimed round goes first.
    int nRepetitions = 0;
    bool bWarmUp = true;
    std::vector<Contender> contenders;  // [0] is ours
    std::vector<Ratio> ratios;          // further ratios, printed below the rows
};

struct Options {
    int nRepetitions = 101;
    std::vector<std::string> sections;  // empty: all
    std::wstring picturesFolder;        // the sample library's 64x64 character pictures
    int nBuildRepetitions = 3;          // builds of whole libraries take seconds each
};

// Runs and prints one comparison; returns the medians in seconds per operation.
std::vector<double> Run(const Comparison& comparison, const Options& options);

// Prints timings taken one by one elsewhere (each row: a label and its
// samples in seconds): median, first and third quartile.
void PrintSamples(const std::string& title, const std::vector<std::pair<std::string, std::vector<double>>>& rows);

// A value the optimiser must assume is used.
void Consume(long long value);

double Median(std::vector<double> values);
double Seconds();

}  // namespace bench

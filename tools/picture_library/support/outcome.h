#pragma once
// What a builder step reports: success, or what went wrong, one line each,
// for the user.

#include <string>
#include <vector>

namespace picture_library {

struct Outcome {
    bool ok = true;
    std::vector<std::wstring> problems;
    // What the user should know though it succeeded: the files or positions
    // of pictures that the pane cuts off, each with its size.
    std::vector<std::wstring> overPane;
    // Lines for the user that change nothing: inputs passed over.
    std::vector<std::wstring> warnings;

    static Outcome Success() { return Outcome{}; }
    static Outcome Failure(std::wstring problem) { return Outcome{false, {std::move(problem)}, {}, {}}; }
    void Add(std::wstring problem)
    {
        ok = false;
        problems.push_back(std::move(problem));
    }
};

}  // namespace picture_library

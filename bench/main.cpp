// lumbek-bench: times lumbek's own work against the platform's doing the
// same, side by side in one run.
//
//   lumbek-bench [--reps N] [--build-reps N] [--pictures FOLDER] [SECTION...]
//   SECTION: search load checks bound draw animation flood dialog build open strokes stroke_open
//            (default: all)

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "bench/bench_files.h"
#include "bench/sections.h"
#include "tests/support/paths.h"

namespace {

// Ties a word accepted on the command line to the function that runs for it.
struct Section {
    const char* name;
    void (*run)(const bench::Options&);
};

const Section kSections[] = {
    {"search", bench::IndexSearchBench},
    {"load", bench::PictureLoadingBench},
    {"checks", bench::PictureChecksBench},
    {"bound", bench::PictureBoundBench},
    {"draw", bench::DrawingBench},
    {"animation", bench::AnimationBench},
    {"flood", bench::FloodBench},
    {"dialog", bench::DialogBench},
    {"build", bench::BuildBench},
    {"open", bench::LibraryOpenBench},
    {"strokes", bench::StrokeBench},
    {"stroke_open", bench::StrokeDialogBench},
};

int Usage()
{
    std::fprintf(stderr, "usage: lumbek-bench [--reps N] [--build-reps N] [--pictures FOLDER] [");
    for (const Section& section : kSections)
        std::fprintf(stderr, " %s", section.name);
    std::fprintf(stderr, " ]\n");
    return 2;
}

// An empty list means the user named no section, which selects the whole table. A name given twice
// still runs once, because the caller loops over the table and not over the list.
bool Wanted(const bench::Options& options, const char* name)
{
    if (options.sections.empty())
        return true;
    for (const std::string& wanted : options.sections) {
        if (wanted == name)
            return true;
    }
    return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    bench::Options options;
    options.picturesFolder = test_support::ProgramFolder() + L"\\..\\sample_library\\pictures";
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--reps" && i + 1 < argc) {
            // _wtoi gives 0 for text that is not a number, so "--reps abc" becomes 1 repetition,
            // as do 0 and negative counts.
            options.nRepetitions = std::max(1, _wtoi(argv[++i]));
        } else if (arg == L"--build-reps" && i + 1 < argc) {
            options.nBuildRepetitions = std::max(1, _wtoi(argv[++i]));
        } else if (arg == L"--pictures" && i + 1 < argc) {
            options.picturesFolder = argv[++i];
        } else if (!arg.empty() && arg[0] != L'-') {
            std::string name(arg.begin(), arg.end());
            bool known = false;
            for (const Section& section : kSections)
                known = known || name == section.name;
            if (!known)
                return Usage();
            options.sections.push_back(name);
        } else {
            // An option without its value ends here too: with "--reps" last, i + 1 < argc fails
            // and the leading dash rules out a section name. Parsing finishes before the first
            // section starts, so a bad argument costs no timing run.
            return Usage();
        }
    }
    for (const Section& section : kSections) {
        if (Wanted(options, section.name))
            section.run(options);
    }
    return 0;
}

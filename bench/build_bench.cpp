// Building a picture library against merely reading its picture files, and
// against windres with the linker building the same library, for the
// sample library's 3,755 pictures and for the most the format allows.

#include "bench/sections.h"

#include <cstdio>
#include <string>

#include "bench/build_inputs.h"
#include "tests/support/paths.h"
#include "tools/picture_library/library_builder.h"

namespace bench {

namespace {

constexpr double kGoalAgainstReading = 1.3;   // at most this many times the reading
constexpr double kGoalAgainstWindres = 0.1;   // at least ten times faster

void CompareBuilds(const Options& options, const std::wstring& picturesFolder, size_t nPictures, bool bGoals,
                   const test_support::ScratchFolder& scratch)
{
    const std::wstring name = std::to_wstring(nPictures);
    const std::wstring library = scratch.Path() + L"\\built-" + name + L".dll";
    const unsigned long long nBytes = ReadEveryPicture(picturesFolder);  // and the files are in the cache
    std::printf("build: %zu pictures, %.1f MB of 64 x 64 GIFs\n", nPictures, nBytes / 1e6);

    bool bBuilt = true;
    Comparison comparison;
    comparison.title = "  lumbek-pictures build against the floor and against a resource compiler";
    comparison.nRepetitions = options.nBuildRepetitions;
    comparison.bWarmUp = false;  // the listing and reading above warmed the cache
    comparison.contenders.push_back({"lumbek-pictures build (list, read, check, write)", [&] {
                                         picture_library::ProgressLine quiet(false);
                                         size_t nCharacters = 0;
                                         bBuilt = bBuilt && picture_library::BuildLibrary(
                                                                {picturesFolder}, library,
                                                                picture_library::BuildOptions{}, &quiet,
                                                                &nCharacters)
                                                                .ok;
                                     }});
    comparison.contenders.push_back({"reading the same files one by one",
                                     [&] { Consume(static_cast<long long>(ReadEveryPicture(picturesFolder))); },
                                     bGoals ? kGoalAgainstReading : 0});
    WindresBuild windres;
    std::wstring problem;
    bool bWindres = windres.Prepare(picturesFolder, scratch.MakeFolder(L"windres-" + name), &problem);
    if (bWindres) {
        comparison.contenders.push_back({"windres + link, same inputs", [&] { bWindres = bWindres && windres.Run(); },
                                         bGoals ? kGoalAgainstWindres : 0});
    }
    Run(comparison, options);
    if (!bBuilt)
        std::printf("  (the builder FAILED)\n\n");
    if (!bWindres)
        std::printf("  (%ls)\n\n", problem.empty() ? L"windres + link FAILED" : problem.c_str());
}

}  // namespace

void BuildBench(const Options& options)
{
    test_support::ScratchFolder scratch;
    CompareBuilds(options, options.picturesFolder, 3755, false, scratch);

    const size_t nLargest = picture_library::kMaxCharacters;
    const std::wstring largest = scratch.Path() + L"\\pictures-" + std::to_wstring(nLargest);
    const double nStart = Seconds();
    if (!MakePictureFolder(options.picturesFolder, nLargest, largest)) {
        std::printf("build: cannot make %zu picture files\n\n", nLargest);
        return;
    }
    std::printf("(made %zu picture files from the sample pictures in %.1f s)\n", nLargest, Seconds() - nStart);
    CompareBuilds(options, largest, nLargest, true, scratch);
}

}  // namespace bench

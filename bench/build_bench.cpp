// Building a picture library against merely reading its picture files, and
// against windres with the linker building the same library, for the
// sample library's 3,755 pictures and for the most the format allows: the
// Windows program's builder in this process under Wine, and the native
// program beside a native read loop over the same files; then the native
// program extracting the largest library, beside writing as many files.

#include "bench/sections.h"

#include <cstdio>
#include <string>
#include <vector>

#include "bench/build_inputs.h"
#include "tests/support/paths.h"
#include "tools/picture_library/commands/library_builder.h"

namespace bench {

namespace {

constexpr double kGoalAgainstReading = 1.3;   // at most this many times the reading
constexpr double kGoalAgainstWindres = 0.1;   // at least ten times faster
constexpr double kGoalNativeExtractSeconds = 3;  // at the most pictures

// The rows of a build comparison, by position.
enum Row : size_t {
    kWindowsBuild,
    kWineReading,
    kWindres,
    kNativeBuild,
    kNativeReading,
};

// A Unix command timed by its own script; nothing when not under Wine.
struct TimedScript {
    UnixScript script;
    bool bReady = false;
    bool bFailed = false;

    void Prepare(const std::wstring& workFolder, const std::string& command)
    {
        bReady = script.Prepare(workFolder, command);
    }
    double Run()
    {
        double seconds = 0;
        bFailed = bFailed || !script.Run(&seconds);
        return seconds;
    }
};

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

// Returns the pictures' bytes.
unsigned long long CompareBuilds(const Options& options, const std::wstring& picturesFolder, size_t nPictures,
                                 bool bGoals, const test_support::ScratchFolder& scratch)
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

    // The Unix side's contenders, each timed by its script: the chain of
    // resource compiler and linker, the native program and its floor.
    WindresBuild windres;
    std::wstring problem;
    bool bWindres = windres.Prepare(picturesFolder, scratch.MakeFolder(L"windres-" + name), &problem);
    const std::string pictures = Quoted(UnixPath(picturesFolder));
    const std::string nativeLibrary = UnixPath(scratch.Path()) + "/native-built-" + std::to_string(nPictures) + ".dll";
    TimedScript nativeBuild;
    TimedScript nativeReading;
    if (bWindres) {
        nativeBuild.Prepare(scratch.MakeFolder(L"native-build-" + name),
                            Quoted(NativeProgram("lumbek-pictures")) + " build --quiet " + Quoted(nativeLibrary) + " " +
                                pictures + " >/dev/null");
        nativeReading.Prepare(scratch.MakeFolder(L"native-reading-" + name),
                              Quoted(NativeProgram("lumbek-file-floor")) + " read " + pictures + " >/dev/null");
    }
    const bool bNative = nativeBuild.bReady && nativeReading.bReady;
    if (bWindres) {
        Contender chain{"windres + link, same inputs", nullptr, bGoals ? kGoalAgainstWindres : 0};
        chain.timedRun = [&] {
            double seconds = 0;
            bWindres = bWindres && windres.Run(&seconds);
            return seconds;
        };
        comparison.contenders.push_back(chain);
    }
    if (bWindres && bNative) {
        Contender build{"native lumbek-pictures build (a process)"};
        build.timedRun = [&] { return nativeBuild.Run(); };
        Contender reading{"native: reading the same files (a process)"};
        reading.timedRun = [&] { return nativeReading.Run(); };
        comparison.contenders.push_back(build);
        comparison.contenders.push_back(reading);
        comparison.ratios.push_back({kNativeBuild, kNativeReading, bGoals ? kGoalAgainstReading : 0});
        comparison.ratios.push_back({kNativeBuild, kWindres, bGoals ? kGoalAgainstWindres : 0});
        comparison.ratios.push_back({kNativeBuild, kWindowsBuild, 0});
    }
    Run(comparison, options);
    if (!bBuilt)
        std::printf("  (the builder FAILED)\n\n");
    if (!bWindres)
        std::printf("  (%ls)\n\n", problem.empty() ? L"windres + link FAILED" : problem.c_str());
    if (bWindres && (!bNative || nativeBuild.bFailed || nativeReading.bFailed))
        std::printf("  (the native build or its read loop FAILED: %s)\n\n", NativeProgram("lumbek-pictures").c_str());
    return nBytes;
}

// The native program writing every picture of the library back out, flat
// and in block folders, against its floor: as many new files of the
// pictures' mean size, written one by one into one folder. Each run writes
// into a folder that is removed before the next, untimed.
void CompareNativeExtracts(const Options& options, const std::wstring& picturesFolder, size_t nPictures,
                           unsigned long long nBytes, const test_support::ScratchFolder& scratch)
{
    const std::wstring name = std::to_wstring(nPictures);
    const std::string library = UnixPath(scratch.Path()) + "/native-extracted-" + std::to_string(nPictures) + ".dll";
    UnixScript build;
    if (!build.Prepare(scratch.MakeFolder(L"native-extract-build-" + name),
                       Quoted(NativeProgram("lumbek-pictures")) + " build --quiet " + Quoted(library) + " " +
                           Quoted(UnixPath(picturesFolder)) + " >/dev/null") ||
        !build.Run()) {
        std::printf("native extract: not measured (no native build of %zu pictures)\n\n", nPictures);
        return;
    }
    std::printf("extract: %zu pictures, natively\n", nPictures);
    // Each writes into "out" in its own work folder; a clear removes it.
    struct Writer {
        TimedScript write;
        UnixScript clear;
        bool bCleared = true;
        double Run()
        {
            bCleared = bCleared && clear.Run();
            return write.Run();
        }
    };
    const std::string program = Quoted(NativeProgram("lumbek-pictures"));
    const std::string meanBytes = std::to_string(nPictures == 0 ? 0 : nBytes / nPictures);
    const std::pair<const wchar_t*, std::string> commands[] = {
        {L"flat", program + " extract --quiet " + Quoted(library) + " out >/dev/null"},
        {L"floor", Quoted(NativeProgram("lumbek-file-floor")) + " write out " + std::to_string(nPictures) + " " +
                       meanBytes + " >/dev/null"},
        {L"by-block", program + " extract --by-block --quiet " + Quoted(library) + " out >/dev/null"},
    };
    std::vector<Writer> writers(3);
    bool bReady = true;
    for (size_t i = 0; i < writers.size(); ++i) {
        const std::wstring work = L"native-extract-" + std::wstring(commands[i].first) + L"-" + name;
        writers[i].write.Prepare(scratch.MakeFolder(work), commands[i].second);
        const std::string out = writers[i].write.script.UnixFolder() + "/out";
        bReady = bReady && writers[i].write.bReady &&
                 writers[i].clear.Prepare(scratch.MakeFolder(work + L"-clear"), "rm -rf " + Quoted(out));
    }
    if (!bReady) {
        std::printf("  (not measured: it needs Wine, to run the Unix programs)\n\n");
        return;
    }
    Comparison comparison;
    comparison.title = "  native lumbek-pictures extract against writing as many files";
    comparison.nRepetitions = options.nBuildRepetitions;
    comparison.bWarmUp = false;
    const char* const kLabels[] = {"native lumbek-pictures extract (a process)",
                                   "native: writing as many files (a process)",
                                   "native lumbek-pictures extract --by-block"};
    for (size_t i = 0; i < writers.size(); ++i) {
        Contender contender{kLabels[i]};
        contender.timedRun = [&writers, i] { return writers[i].Run(); };
        comparison.contenders.push_back(contender);
    }
    comparison.ratios.push_back({2, 1, 0});
    const std::vector<double> medians = Run(comparison, options);
    for (size_t i : {size_t{0}, size_t{2}}) {
        std::printf("  %s, %zu pictures: %.2f s   goal <= %.0f s: %s\n", kLabels[i], nPictures, medians[i],
                    kGoalNativeExtractSeconds, medians[i] <= kGoalNativeExtractSeconds ? "met" : "MISSED");
    }
    bool bFailed = false;
    for (Writer& writer : writers)
        bFailed = bFailed || writer.write.bFailed || !writer.bCleared || !writer.clear.Run();
    std::printf(bFailed ? "  (a native extract FAILED)\n\n" : "\n");
}

}  // namespace

void BuildBench(const Options& options)
{
    test_support::ScratchFolder scratch;
    CompareBuilds(options, options.picturesFolder, 3755, false, scratch);

    // As many as a build can be given: every character of the BMP.
    const size_t nLargest = picture_library::kMostNamedCharacters;
    const std::wstring largest = scratch.Path() + L"\\pictures-" + std::to_wstring(nLargest);
    const double nStart = Seconds();
    if (!MakePictureFolder(options.picturesFolder, nLargest, largest)) {
        std::printf("build: cannot make %zu picture files\n\n", nLargest);
        return;
    }
    std::printf("(made %zu picture files from the sample pictures in %.1f s)\n", nLargest, Seconds() - nStart);
    const unsigned long long nBytes = CompareBuilds(options, largest, nLargest, true, scratch);
    CompareNativeExtracts(options, largest, nLargest, nBytes, scratch);
}

}  // namespace bench

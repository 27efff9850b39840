// Opening the dialog through bin/lumbek.dll on libraries of 3 and of 65,436
// pictures, page-aligned as the builder writes them and in the old layout
// (file alignment 512): the time from query to the first picture on the
// pane, the bytes the process reads meanwhile, and the private memory the
// open dialog holds beyond what the process held before.
//
// The last two are read from Linux, where Wine runs the process: the
// kernel's count of bytes read (/proc/PID/io, rchar) and the anonymous
// resident memory (/proc/PID/status, RssAnon). PID is the process's Linux
// id, which scripts/bench.sh passes as LUMBEK_UNIX_PID: /proc/self, opened
// through Wine, is the Wine server's.

#include "bench/sections.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/pane_watch.h"
#include "lumbek.h"
#include "tests/support/host_harness.h"
#include "tests/support/paths.h"
#include "tools/picture_library/commands/library_builder.h"

namespace bench {

namespace {

constexpr size_t kLargest = picture_library::kMaxCharacters;
constexpr double kGoalTimeRatio = 1.5;
constexpr double kGoalBytesRead = 2e6;

// A number from a Linux /proc file of this process ("rchar: 123"), or -1
// when not under Wine or not told the process's Linux id.
long long ProcFigure(const wchar_t* pszFile, const char* pszKey)
{
    wchar_t szPid[16] = {};
    if (GetEnvironmentVariableW(L"LUMBEK_UNIX_PID", szPid, 16) == 0)
        return -1;
    const std::wstring path = std::wstring(L"Z:\\proc\\") + szPid + L"\\" + pszFile;
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return -1;
    char text[4096];
    DWORD nRead = 0;
    const BOOL bRead = ReadFile(hFile, text, sizeof(text) - 1, &nRead, nullptr);
    CloseHandle(hFile);
    if (!bRead)
        return -1;
    text[nRead] = '\0';
    const char* pAt = std::strstr(text, pszKey);
    return pAt != nullptr ? std::atoll(pAt + std::strlen(pszKey)) : -1;
}

long long BytesReadSoFar()
{
    return ProcFigure(L"io", "rchar:");
}

long long AnonymousBytes()
{
    const long long nKb = ProcFigure(L"status", "RssAnon:");
    return nKb < 0 ? -1 : nKb * 1024;
}

struct OpenedLibrary {
    std::string label;
    std::wstring basePath;
    unsigned long long nFileBytes = 0;
    std::vector<double> times;
    std::vector<double> bytesRead;
    std::vector<double> anonymousGrowth;
};

// plugin\mirta.dll of a new base folder: nPictures of the sample pictures in
// turn, as U+0001 upwards, so that each character has the same picture in
// every library.
bool WriteLibraryOf(const BenchLibrary& sample, size_t nPictures, size_t nFirst, DWORD nFileAlignment,
                    const test_support::ScratchFolder& scratch, const std::wstring& name, OpenedLibrary* pOpened)
{
    pOpened->basePath = scratch.MakeFolder(name);
    scratch.MakeFolder(name + L"\\" LUMBEK_PLUGIN_FOLDER);
    scratch.MakeFolder(name + L"\\" LUMBEK_PLUGIN_FOLDER L"\\" LUMBEK_PICTURE_FOLDER);
    std::vector<picture_library::PictureFile> pictures;
    for (size_t i = 0; i < nPictures; ++i) {
        const size_t nCode = nFirst + i;
        pictures.push_back({static_cast<wchar_t>(nCode), L"", sample.gifs[(nCode - 1) % sample.gifs.size()]});
    }
    const std::wstring path = pOpened->basePath + L"\\" LUMBEK_PLUGIN_FOLDER L"\\" LUMBEK_PICTURE_LIBRARY;
    if (!picture_library::WriteLibrary(path, std::move(pictures), nFileAlignment).ok)
        return false;
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes);
    pOpened->nFileBytes = (static_cast<unsigned long long>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
    return true;
}

void PrintRow(const OpenedLibrary& row, const OpenedLibrary& reference, bool bGoals)
{
    const double time = Median(row.times);
    const double ratio = time / Median(reference.times);
    std::printf("  %-40s %8.2f ms  x%5.2f%s   read %9.0f bytes%s   private +%6.1f MB  (file %.1f MB)\n",
                row.label.c_str(), time * 1e3, ratio,
                bGoals ? (ratio <= kGoalTimeRatio ? " (goal <= 1.5: met)" : " (goal <= 1.5: MISSED)") : "",
                Median(row.bytesRead),
                bGoals ? (Median(row.bytesRead) <= kGoalBytesRead ? " (<= 2 MB: met)" : " (<= 2 MB: MISSED)") : "",
                Median(row.anonymousGrowth) / 1e6, row.nFileBytes / 1e6);
}

}  // namespace

void LibraryOpenBench(const Options& options)
{
    const BenchLibrary& sample = GetBenchLibrary(options);
    const test_support::PluginModule plugin;
    if (!sample.ok || plugin.Query() == nullptr || BytesReadSoFar() < 0) {
        std::printf("open: no library, no plug-in, or no LUMBEK_UNIX_PID (run it through scripts/bench.sh)\n\n");
        return;
    }
    // The character looked up, and the same picture at its place in every
    // library.
    const wchar_t ch = L'\u4E00';
    const DecodedPicture picture(sample.gifs[(ch - 1) % sample.gifs.size()]);
    const Marker marker = FindMarker(picture, nullptr);

    test_support::ScratchFolder scratch;
    std::vector<OpenedLibrary> rows(3);
    rows[0].label = "3 pictures";
    rows[1].label = "65,436 pictures, page-aligned (built now)";
    rows[2].label = "65,436 pictures, old layout (512)";
    if (!WriteLibraryOf(sample, 3, ch - 1, picture_library::kFileAlignment, scratch, L"three", &rows[0]) ||
        !WriteLibraryOf(sample, kLargest, 1, picture_library::kFileAlignment, scratch, L"largest", &rows[1]) ||
        !WriteLibraryOf(sample, kLargest, 1, picture_library::kSectorFileAlignment, scratch, L"old", &rows[2])) {
        std::printf("open: cannot write the libraries\n\n");
        return;
    }

    test_support::HostWindow host;
    const wchar_t szChar[2] = {ch, 0};
    const int nOpens = std::max(5, options.nRepetitions / 4);
    // In turn within each repetition, so that drift hits all alike.
    for (int i = 0; i < nOpens; ++i) {
        for (OpenedLibrary& row : rows) {
            double start = 0;
            double painted = 0;
            long long nAnonymousOpen = 0;
            const long long nAnonymousBefore = AnonymousBytes();
            const long long nReadBefore = BytesReadSoFar();
            test_support::RunHostCall(
                [&] {
                    start = Seconds();
                    return plugin.Query()(host.Hwnd(), szChar, "", row.basePath.c_str());
                },
                [&](test_support::DialogDriver& driver) {
                    if (WaitForPane(driver, picture.Size(), marker))
                        painted = Seconds();
                    nAnonymousOpen = AnonymousBytes();
                    test_support::CloseWithEscape(driver);
                });
            const long long nReadAfter = BytesReadSoFar();
            if (painted > 0) {
                row.times.push_back(painted - start);
                row.bytesRead.push_back(static_cast<double>(nReadAfter - nReadBefore));
                row.anonymousGrowth.push_back(static_cast<double>(nAnonymousOpen - nAnonymousBefore));
            }
        }
    }
    std::printf("open: the dialog through query, to the first picture on the pane (median of %d opens each;\n"
                "  bytes read by the process from query to its return; private = anonymous resident memory\n"
                "  while the dialog is open, beyond the process's before)\n",
                nOpens);
    for (const OpenedLibrary& row : rows) {
        if (row.times.empty()) {
            std::printf("  %-40s (the picture never showed)\n", row.label.c_str());
            return;
        }
    }
    PrintRow(rows[0], rows[0], false);
    PrintRow(rows[1], rows[0], true);
    PrintRow(rows[2], rows[0], false);
    std::printf("\n");
}

}  // namespace bench

#pragma once
// The picture library and folders the benchmark works on, made once per run
// in a scratch folder from the rendered character pictures.

#include <windows.h>

#include <string>
#include <vector>

#include "bench/bench.h"

class CCompose;

namespace bench {

struct BenchLibrary {
    bool ok = false;
    std::wstring problem;
    std::wstring basePath;     // holds plugin\mirta.dll
    std::wstring libraryPath;
    std::vector<wchar_t> chars;                     // index order
    std::vector<std::vector<unsigned char>> gifs;   // by index position
};

// Built on first use; removed when the program ends.
const BenchLibrary& GetBenchLibrary(const Options& options);

// The picture source as CCompose::OnInitDialog opens it, and its release as
// OnDestroy does it.
void OpenLibraryLikeTheDialog(const BenchLibrary& library, CCompose* pDialog);
void CloseLibraryLikeTheDialog(CCompose* pDialog);

std::wstring ProgramFolder();

}  // namespace bench

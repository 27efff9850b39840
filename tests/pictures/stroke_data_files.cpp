#include "tests/pictures/stroke_data_files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace pictures_test {

std::vector<StrokeDataFile> ReadStrokeDataFiles(std::string* pWhy)
{
    const char* pszFolder = std::getenv("LUMBEK_STROKE_DATA");
    if (pszFolder == nullptr || *pszFolder == '\0') {
        *pWhy = "LUMBEK_STROKE_DATA is not set: the build fetched no stroke data";
        return {};
    }
    std::error_code error;
    std::vector<StrokeDataFile> files;
    for (const auto& entry : std::filesystem::directory_iterator(pszFolder, error)) {
        const std::string name = entry.path().filename().string();
        // The package's own package.json is no character.
        if (entry.path().extension() != ".json" || name == "package.json")
            continue;
        std::ifstream stream(entry.path(), std::ios::binary);
        files.push_back({name, std::string(std::istreambuf_iterator<char>(stream), {})});
    }
    if (error || files.empty()) {
        *pWhy = std::string("no stroke files in ") + pszFolder + (error ? ": " + error.message() : "");
        return {};
    }
    std::sort(files.begin(), files.end(),
              [](const StrokeDataFile& a, const StrokeDataFile& b) { return a.name < b.name; });
    return files;
}

}  // namespace pictures_test

#pragma once
// The stroke data's files ($LUMBEK_STROKE_DATA, the unpacked package that
// the build fetches), for the tests that run over all of its characters.

#include <string>
#include <vector>

namespace pictures_test {

struct StrokeDataFile {
    std::string name;  // "永.json"
    std::string bytes;
};

// Every character's file of the folder, in name order; empty with *pWhy
// saying why when the folder is not there.
std::vector<StrokeDataFile> ReadStrokeDataFiles(std::string* pWhy);

}  // namespace pictures_test

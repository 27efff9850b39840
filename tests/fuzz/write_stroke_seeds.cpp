// Writes the stored form of every stroke file of the given folders into
// OUT_FOLDER, as seeds for the decoder's fuzz target: it cannot find the
// form's structure from nothing in a bounded run.
//
//   write_stroke_seeds OUT_FOLDER FOLDER...

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pictures/stroke_codec.h"
#include "pictures/stroke_json.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_stroke_seeds OUT_FOLDER FOLDER...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    int nWritten = 0;
    for (int i = 2; i < argc; ++i) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i], error)) {
            if (entry.path().extension() != ".json")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            pictures::CharStrokes strokes;
            if (pictures::ReadStrokeJson(text.data(), text.size(), &strokes) != pictures::StrokeRefusal::None)
                continue;
            const auto coded = pictures::EncodeStrokes(strokes);
            std::ofstream seed(out / entry.path().stem().concat(".strokes"), std::ios::binary);
            seed.write(reinterpret_cast<const char*>(coded.data()), static_cast<std::streamsize>(coded.size()));
            if (!seed) {
                std::fprintf(stderr, "write_stroke_seeds: cannot write into %s\n", argv[1]);
                return 1;
            }
            ++nWritten;
        }
    }
    std::printf("write_stroke_seeds: %d seeds\n", nWritten);
    return nWritten > 0 ? 0 : 1;
}

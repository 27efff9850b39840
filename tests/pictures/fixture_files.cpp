/*
 * Joins a relative name to the fixture root from the environment and reads that file whole, in
 * binary.
 */
#include "tests/pictures/fixture_files.h"

#include <cstdio>
#include <cstdlib>

namespace pictures_test {

std::string ReadFixture(const std::string& relative)
{
    const char* pszRoot = std::getenv("LUMBEK_FIXTURES");
    // getenv() returns null for an unset variable, and a std::string must not be built from null.
    std::string path = pszRoot != nullptr ? pszRoot : "";
#ifdef _WIN32
    // Wine maps the Unix root to drive Z:.
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path;
#endif
    path += "/" + relative;
    std::string bytes;
    if (std::FILE* pFile = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t nRead = 0;
        while ((nRead = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0)
            bytes.append(buffer, nRead);
        std::fclose(pFile);
    }
    return bytes;
}

}  // namespace pictures_test

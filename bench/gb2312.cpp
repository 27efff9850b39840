/*
 * Generates the two-byte codes row by row, converts them in one call and sorts the units that come
 * out.
 */
#include "bench/gb2312.h"

#include <algorithm>
#include <string>

namespace bench {

std::vector<WORD> FirstLevelIndex()
{
    std::string bytes;
    for (int row = 0xB0; row <= 0xD7; ++row) {
        for (int cell = 0xA1; cell <= 0xFE; ++cell) {
            // The last row ends early: 39 rows of 94 cells and one of 89 make 3,755.
            if (row == 0xD7 && cell > 0xF9)
                break;
            bytes += static_cast<char>(row);
            bytes += static_cast<char>(cell);
        }
    }
    std::vector<wchar_t> text(bytes.size());
    const int n = MultiByteToWideChar(936, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                      static_cast<int>(text.size()));
    // A failed conversion returns 0, which leaves just the terminator.
    std::vector<WORD> index(text.begin(), text.begin() + std::max(n, 0));
    std::sort(index.begin(), index.end());
    // Added after the sort, which would have moved the zero to the front.
    index.push_back(0);
    return index;
}

}  // namespace bench

// The index search against std::lower_bound over the same sorted index.

#include "bench/sections.h"

#include <algorithm>
#include <random>

#include "bench/gb2312.h"
#include "pictures/char_index.h"

namespace bench {

// Runs two comparisons over the same shuffled characters: the bare search with the length known
// beforehand, then the search with the length worked out anew for each lookup. The contenders
// capture the locals by reference, so both runs must happen before this function returns.
void IndexSearchBench(const Options& options)
{
    const std::vector<WORD> index = FirstLevelIndex();
    const WORD* pIndex = index.data();
    const size_t nUnits = index.size();
    // Leaves out the terminating zero, so that neither search takes it for a character.
    const size_t nLength = nUnits - 1;

    // Every character once, in random order, and as many misses (units between
    // and around the indexed ones).
    std::mt19937 rng(3755);
    // The generator has a fixed seed, so repeated runs of the same build look up the same
    // characters in the same order.
    std::vector<wchar_t> sought(index.begin(), index.end() - 1);
    // Starts at 1, because 0 is the terminator and not a character to look for.
    std::uniform_int_distribution<int> any(1, 0xFFFF);
    for (size_t i = 0; i < nLength; ++i)
        sought.push_back(static_cast<wchar_t>(any(rng)));
    std::shuffle(sought.begin(), sought.end(), rng);
    // Hits and random units together: 2 x 3,755 = 7,510 lookups in one call of a contender.
    const int nOps = static_cast<int>(sought.size());

    Comparison search;
    search.title = "index search, 3,755 characters, half of them misses (per lookup)";
    search.nOpsPerCall = nOps;
    search.nCallsPerRepetition = 20;
    search.goal = 1.5;
    search.contenders.push_back({"FindInCharIndex", [&] {
                                     long long sum = 0;
                                     for (wchar_t ch : sought)
                                         sum += pictures::FindInCharIndex(pIndex, nLength, static_cast<WORD>(ch));
                                     // Handing the sum on keeps the results in use, so that the
                                     // compiler has no reason to drop the loop.
                                     Consume(sum);
                                 }});
    search.contenders.push_back({"std::lower_bound", [&] {
                                     long long sum = 0;
                                     const WORD* pEnd = pIndex + nLength;
                                     for (wchar_t ch : sought) {
                                         const WORD c = static_cast<WORD>(ch);
                                         const WORD* p = std::lower_bound(pIndex, pEnd, c);
                                         // lower_bound gives the first unit not below c, which may
                                         // be the end or a larger unit. The end is tested before p
                                         // is read, and a miss adds -1.
                                         sum += p != pEnd && *p == c ? p - pIndex : -1;
                                     }
                                     Consume(sum);
                                 }});
    Run(search, options);

    // As LoadCharPicture looks a character up: the index length first.
    Comparison lookup = search;
    lookup.title = "index lookup with the length scan of every call (per lookup)";
    lookup.goal = 0;
    // Replaces the first contender alone. The copied lower_bound one stays as it was, with the
    // length known, as the reference for what the scan adds.
    lookup.contenders[0] = {"CharIndexLength + FindInCharIndex", [&] {
                                long long sum = 0;
                                for (wchar_t ch : sought)
                                    sum += pictures::FindInCharIndex(pIndex, pictures::CharIndexLength(pIndex, nUnits),
                                                                   static_cast<WORD>(ch));
                                Consume(sum);
                            }};
    // Fewer calls than the 20 above, as each lookup now includes a scan: 2 x 7,510 = 15,020
    // lookups a repetition instead of 150,200.
    lookup.nCallsPerRepetition = 2;
    Run(lookup, options);
}

}  // namespace bench

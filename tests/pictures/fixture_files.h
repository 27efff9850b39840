#pragma once
// The fixtures the build renders ($LUMBEK_FIXTURES), read natively and under
// Wine alike.

#include <string>

namespace pictures_test {

// The bytes of a fixture file ("gifs/red_3x5.gif"); empty when it cannot
// be read.
std::string ReadFixture(const std::string& relative);

}  // namespace pictures_test

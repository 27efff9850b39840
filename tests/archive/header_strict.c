/* The public header alone, as a host with the strictest warnings compiles
 * it (tests/archive/check_archive.sh: gcc's long list, clang's -Weverything,
 * as C and as C++): whatever the header declares or defines inline must
 * not warn. */
#include "lumbek.h"

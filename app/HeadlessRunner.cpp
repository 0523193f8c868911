#include <cstdio>

#include "AppOptions.h"

int RunHeadless(const AppOptions&) {
    std::fprintf(stderr, "siegeworks: the headless runner is not built yet\n");
    return 1;
}

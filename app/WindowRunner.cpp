#include <cstdio>

#include "AppOptions.h"

int RunWindowed(const AppOptions&) {
    std::fprintf(stderr, "siegeworks: the window is not built yet; run with --headless\n");
    return 1;
}

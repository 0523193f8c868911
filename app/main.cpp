#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AppOptions.h"

void PrintUsage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--window WxH] [--data-dir DIR] [--mute] [--content DIR] [--safe-area L,T,R,B]\n"
                 "       %s --headless --seconds N [--dt S] [--data-dir DIR] [--autoplay]\n"
                 "       %s --screenshot FILE --at SECONDS [--window WxH] [--data-dir DIR]\n",
                 program, program, program);
}

namespace {
bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && end != text;
}
}  // namespace

std::optional<AppOptions> ParseAppOptions(int argc, char** argv) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        double number = 0;
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--autoplay") {
            o.autoplay = true;
        } else if (flag == "--mute") {
            o.mute = true;
        } else if (flag == "--seconds") {
            const char* v = value();
            if (!v || !ParseNumber(v, number) || number < 0) return std::nullopt;
            o.seconds = number;
        } else if (flag == "--dt") {
            const char* v = value();
            if (!v || !ParseNumber(v, number) || number <= 0 || number > 1) return std::nullopt;
            o.dt = static_cast<float>(number);
        } else if (flag == "--data-dir") {
            const char* v = value();
            if (!v || !*v) return std::nullopt;
            o.dataDir = v;
        } else if (flag == "--content") {
            const char* v = value();
            if (!v || !*v) return std::nullopt;
            o.contentDir = v;
        } else if (flag == "--window") {
            const char* v = value();
            int w = 0, h = 0;
            char tail = 0;
            if (!v || std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192)
                return std::nullopt;
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (flag == "--safe-area") {
            const char* v = value();
            if (!v || !engine::Screen::ParseSafeAreaInsets(v, o.safeArea)) return std::nullopt;
        } else if (flag == "--screenshot") {
            const char* v = value();
            if (!v || !*v) return std::nullopt;
            o.screenshotFile = v;
        } else if (flag == "--at") {
            const char* v = value();
            if (!v || !ParseNumber(v, number) || number < 0) return std::nullopt;
            o.screenshotAt = number;
        } else {
            return std::nullopt;
        }
    }
    if (o.headless && o.seconds <= 0) return std::nullopt;
    if (o.headless && !o.screenshotFile.empty()) return std::nullopt;
    return o;
}

int main(int argc, char** argv) {
    std::optional<AppOptions> options = ParseAppOptions(argc, argv);
    if (!options) {
        PrintUsage(argv[0]);
        return 2;
    }
    engine::Screen::SetSafeAreaInsets(options->safeArea);
    return options->headless ? RunHeadless(*options) : RunWindowed(*options);
}

// Draws the main UI sprites and packs them into one page: <out>/MainUIAtlas.png with its
// description <out>/MainUIAtlas.json. `--preview FILE` also writes the page laid over a
// backdrop, for looking at the art.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "Packer.h"
#include "Sprites.h"

namespace {

constexpr int PAGE_WIDTH = 1024;
constexpr int PADDING = 4;

// The row stride is width * 4, so the bitmap has to hold RGBA bytes in tightly packed rows. stb
// returns 0 on failure, which becomes false here.
bool WritePng(const std::filesystem::path& file, const atlas::Bitmap& bmp) {
    return stbi_write_png(file.string().c_str(), bmp.width, bmp.height, 4, bmp.pixels.data(), bmp.width * 4) != 0;
}

// Mixes a copy of the page with a checkerboard of 16-pixel squares and makes the result opaque.
// Colour is treated as not premultiplied: a channel of 255 at alpha 128 over 0.36 gives 0.502 +
// 0.36 * 0.498 = 0.681, stored as 174.
atlas::Bitmap OverBackdrop(const atlas::Bitmap& page) {
    atlas::Bitmap out = page;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            bool dark = ((x / 16) + (y / 16)) % 2 == 0;
            float bg[3] = {dark ? 0.36f : 0.46f, dark ? 0.52f : 0.62f, dark ? 0.44f : 0.54f};
            const uint8_t* src = page.At(x, y);
            uint8_t* dst = out.At(x, y);
            float a = static_cast<float>(src[3]) / 255.0f;
            for (int c = 0; c < 3; ++c)
                dst[c] = static_cast<uint8_t>((static_cast<float>(src[c]) / 255.0f * a + bg[c] * (1 - a)) * 255.0f + 0.5f);
            dst[3] = 255;
        }
    }
    return out;
}

// A drawing that runs off its canvas shows a hard cut once placed; say which one.
void WarnAboutCutEdges(const std::vector<atlas::SpriteImage>& sprites) {
    for (const atlas::SpriteImage& s : sprites) {
        const atlas::Bitmap& b = s.bitmap;
        int worst = 0;
        for (int x = 0; x < b.width; ++x) worst = std::max({worst, int(b.At(x, 0)[3]), int(b.At(x, b.height - 1)[3])});
        for (int y = 0; y < b.height; ++y) worst = std::max({worst, int(b.At(0, y)[3]), int(b.At(b.width - 1, y)[3])});
        // Alpha up to 24 on the outermost rows and columns passes as a faint fringe. A stronger
        // value is only reported; packing still goes ahead.
        if (worst > 24) std::fprintf(stderr, "atlas: warning: %s is cut at its edge (alpha %d)\n", s.name.c_str(), worst);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path outDir, preview;
    for (int i = 1; i < argc; ++i) {
        // A flag that is the last argument has no value, fails the i + 1 < argc test and ends in
        // the usage message. The ++i steps over the value so that it is not read as a flag itself.
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) outDir = argv[++i];
        else if (std::strcmp(argv[i], "--preview") == 0 && i + 1 < argc) preview = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s --out DIR [--preview FILE]\n", argv[0]);
            return 2;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "usage: %s --out DIR [--preview FILE]\n", argv[0]);
        return 2;
    }
    try {
        std::vector<atlas::SpriteImage> sprites = atlas::DrawMainUiSprites();
        WarnAboutCutEdges(sprites);
        atlas::Page page = atlas::Pack(sprites, PAGE_WIDTH, PADDING);
        // The folder must exist before either file in it is opened; one that is already there is
        // no error.
        std::filesystem::create_directories(outDir);
        if (!WritePng(outDir / "MainUIAtlas.png", page.bitmap)) {
            std::fprintf(stderr, "atlas: cannot write %s\n", (outDir / "MainUIAtlas.png").string().c_str());
            return 1;
        }
        std::ofstream json(outDir / "MainUIAtlas.json", std::ios::binary);
        json << atlas::DescribeJson("MainUIAtlas.png", sprites, page);
        // A failed open leaves the stream in a failed state and the insertion then does nothing,
        // so this one test covers both.
        if (!json) {
            std::fprintf(stderr, "atlas: cannot write %s\n", (outDir / "MainUIAtlas.json").string().c_str());
            return 1;
        }
        // The preview comes last, so the page and its description are already written if it fails.
        if (!preview.empty() && !WritePng(preview, OverBackdrop(page.bitmap))) {
            std::fprintf(stderr, "atlas: cannot write %s\n", preview.string().c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "atlas: %s\n", e.what());
        return 1;
    }
    return 0;
}

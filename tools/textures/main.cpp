// Writes a pixel file (engine::Image's undecoded form) beside every PNG of a content folder, so
// that the game loads its pictures with one read and no decoding; the PNGs stay as they are.
// A pixel file newer than its PNG is kept, and one whose PNG is gone is removed.
//
//   texture_builder CONTENT_DIR
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/render/Image.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    std::error_code ec;
    std::vector<fs::path> pictures, pixelFiles;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path& file = it->path();
        if (file.extension() == ".png") pictures.push_back(file);
        if (file.extension() == engine::Image::PIXEL_FILE_EXTENSION) pixelFiles.push_back(file);
    }
    if (ec) {
        std::fprintf(stderr, "texture_builder: cannot read %s: %s\n", root.string().c_str(), ec.message().c_str());
        return 1;
    }
    int written = 0;
    for (const fs::path& picture : pictures) {
        fs::path pixels = picture;
        pixels.replace_extension(engine::Image::PIXEL_FILE_EXTENSION);
        std::error_code stale;
        if (fs::exists(pixels, stale) && fs::last_write_time(pixels, stale) >= fs::last_write_time(picture, stale) && !stale)
            continue;
        const engine::Image image = engine::Image::LoadFile(picture.string());
        if (image.Empty() || !image.WritePixelFile(pixels.string())) {
            std::fprintf(stderr, "texture_builder: cannot convert %s\n", picture.string().c_str());
            return 1;
        }
        ++written;
    }
    for (const fs::path& pixels : pixelFiles) {
        fs::path picture = pixels;
        picture.replace_extension(".png");
        if (!fs::exists(picture, ec)) fs::remove(pixels, ec);
    }
    std::printf("texture_builder: %d of %zu pictures converted\n", written, pictures.size());
    return 0;
}

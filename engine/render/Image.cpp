/*
 * Reads, edits and writes pictures as tightly packed RGBA bytes. LoadFile passes a file's bytes to
 * Decode, which has stb_image expand them to four channels, and WritePng goes the other way. Pixel
 * access converts between bytes and floats in 0..1.
 */
#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Clamping first keeps the cast in range; rounding turns 0.5 (127.5) into 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

Color Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    // Widening y before multiplying avoids int overflow. At width 4, pixel (1, 2) starts at byte
    // (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Image Image::Filled(int width, int height, Color c) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    uint8_t rgba[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i < image.pixels.size(); i += 4) std::copy(rgba, rgba + 4, &image.pixels[i]);
    return image;
}

Image Image::Decode(const uint8_t* data, size_t size, const std::string& nameForLog) {
    Image image;
    int channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &image.width, &image.height, &channels, 4);
    if (!decoded) {
        EngineLog::Warning("[Image] cannot decode " + nameForLog + ": " + stbi_failure_reason());
        // Returns a fresh image, so no size from the failed attempt can reach the caller.
        return {};
    }
    image.pixels.assign(decoded, decoded + static_cast<size_t>(image.width) * image.height * 4);
    // The decoder allocated this buffer; it is released only after its bytes were copied.
    stbi_image_free(decoded);
    return image;
}

Image Image::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        EngineLog::Warning("[Image] cannot open " + path);
        return {};
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes.data(), bytes.size(), path);
}

bool Image::WritePng(const std::string& path, bool opaque) const {
    if (Empty()) return false;
    int ok;
    if (opaque) {
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
        // i steps over four source bytes while j steps over three, skipping alpha. Colours are
        // copied as stored, not multiplied by it.
        for (size_t i = 0, j = 0; i < pixels.size(); i += 4, j += 3) {
            rgb[j] = pixels[i];
            rgb[j + 1] = pixels[i + 1];
            rgb[j + 2] = pixels[i + 2];
        }
        ok = stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3);
    } else {
        ok = stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
    }
    if (!ok) EngineLog::Warning("[Image] cannot write " + path);
    return ok != 0;
}

}  // namespace engine

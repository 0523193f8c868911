/*
 * Moves RGBA pictures between memory and files. Compressed formats go through stb_image and PNGs
 * are written by stb_image_write, while the raw pixel format is read and written by hand here. The
 * loaders report failure as an empty Image plus a log line, so callers check Empty(). The reader
 * and writer of pixel files share the magic, the header size and the byte order, which have to
 * change together.
 */
#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// A pixel file: this magic, then width and height as little-endian 32-bit numbers, then the rows
// top first, four bytes a pixel.
constexpr char PIXEL_MAGIC[8] = {'S', 'W', 'P', 'I', 'X', 'E', 'L', '1'};
// Eight bytes of magic and two 4-byte sides, so the first pixel lies at byte 16.
constexpr size_t PIXEL_HEADER = sizeof PIXEL_MAGIC + 8;
// The largest side a pixel file may claim, as the renderer's textures go.
constexpr uint32_t PIXEL_MAX_SIDE = 16384;

// Reading through unsigned char keeps bytes above 127 from turning negative, and the top byte is
// widened before its shift because 128 << 24 does not fit a signed int.
uint32_t ReadLe32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

void PutLe32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// Clamping first keeps out-of-range colours from wrapping around, and rounding goes to the nearest
// step: 0.5 gives 127.5, stored as 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

Color Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    // `y` is widened before multiplying so that the offset is computed in size_t rather than int.
    // At width 10, pixel (3, 2) starts at byte 23 * 4 = 92.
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
    // The last argument asks for four channels whatever the file holds, which the copy below
    // relies on. `channels` receives the file's own count and is not used.
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &image.width, &image.height, &channels, 4);
    if (!decoded) {
        EngineLog::Warning("[Image] cannot decode " + nameForLog + ": " + stbi_failure_reason());
        // Returns a fresh image, since stb may already have filled in the sides of this one.
        return {};
    }
    image.pixels.assign(decoded, decoded + static_cast<size_t>(image.width) * image.height * 4);
    stbi_image_free(decoded);
    return image;
}

Image Image::LoadFile(const std::string& path) {
    std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        EngineLog::Warning("[Image] cannot open " + path);
        return {};
    }
    return Decode(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), path);
}

Image Image::FromPixelFile(std::string_view bytes, const std::string& nameForLog) {
    auto refuse = [&](const char* why) {
        EngineLog::Warning("[Image] " + nameForLog + " is not a whole pixel file: " + why);
        return Image{};
    };
    if (bytes.size() < PIXEL_HEADER || bytes.substr(0, sizeof PIXEL_MAGIC) != std::string_view(PIXEL_MAGIC, sizeof PIXEL_MAGIC))
        return refuse("no header");
    const uint32_t w = ReadLe32(bytes.data() + sizeof PIXEL_MAGIC), h = ReadLe32(bytes.data() + sizeof PIXEL_MAGIC + 4);
    // Checking the sides first bounds the product below: 16384 * 16384 * 4 is 2^30, which fits
    // even a 32-bit size_t.
    if (w == 0 || h == 0 || w > PIXEL_MAX_SIDE || h > PIXEL_MAX_SIDE) return refuse("its size is out of range");
    const size_t size = static_cast<size_t>(w) * h * 4;
    // An exact match refuses both cut-off files and trailing bytes: a 2 by 3 picture has to be 16
    // + 24 = 40 bytes long.
    if (bytes.size() != PIXEL_HEADER + size) return refuse("its length does not match its size");
    Image image;
    image.width = static_cast<int>(w);
    image.height = static_cast<int>(h);
    image.pixels.assign(bytes.begin() + PIXEL_HEADER, bytes.end());
    return image;
}

bool Image::WritePixelFile(const std::string& path) const {
    if (Empty()) return false;
    std::string header(PIXEL_MAGIC, sizeof PIXEL_MAGIC);
    PutLe32(header, static_cast<uint32_t>(width));
    PutLe32(header, static_cast<uint32_t>(height));
    // The bytes go to a side file that is renamed once complete, so a failed write does not leave
    // half a picture under the real name.
    const std::string part = path + ".part";
    {
        // The stream lives in its own block so that the file is closed before the rename.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
        out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        // Flushing pushes out buffered bytes, so an error such as a full disk shows here, before
        // the rename. A failed open or write also leaves the stream in a failed state that this
        // test catches.
        if (!out.flush()) {
            EngineLog::Warning("[Image] cannot write " + part);
            return false;
        }
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        EngineLog::Warning("[Image] cannot write " + path);
        std::remove(part.c_str());
        return false;
    }
    return true;
}

bool Image::WritePng(const std::string& path, bool opaque) const {
    if (Empty()) return false;
    int ok;
    if (opaque) {
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
        for (size_t i = 0, j = 0; i < pixels.size(); i += 4, j += 3) {
            rgb[j] = pixels[i];
            rgb[j + 1] = pixels[i + 1];
            rgb[j + 2] = pixels[i + 2];
        }
        // The last argument is the length of a row in bytes; rows are packed without padding.
        ok = stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3);
    } else {
        ok = stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
    }
    if (!ok) EngineLog::Warning("[Image] cannot write " + path);
    return ok != 0;
}

}  // namespace engine

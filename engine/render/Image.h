#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

/// A picture in memory: RGBA, 8 bits a channel, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  ///< width * height * 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
    /// The pixel at (x, y), y counted from the top; components in 0..1.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    static Image Filled(int width, int height, Color c);

    /// Decodes a PNG (or any format stb_image reads); empty on failure, with one log line.
    static Image Decode(const uint8_t* data, size_t size, const std::string& nameForLog);
    static Image LoadFile(const std::string& path);
    /// Writes a PNG; `opaque` drops the alpha channel (RGB). False on failure.
    bool WritePng(const std::string& path, bool opaque = true) const;

    /// What a pixel file's name ends with: the picture's RGBA bytes as they lie in memory, after a
    /// short header, so that loading it is one read and no decoding.
    static constexpr const char* PIXEL_FILE_EXTENSION = ".pixels";
    /// The picture in a pixel file's bytes; empty (with one log line) when they are not one whole.
    static Image FromPixelFile(std::string_view bytes, const std::string& nameForLog);
    /// Writes the picture as a pixel file, through a temporary file beside it. False on failure.
    bool WritePixelFile(const std::string& path) const;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <string>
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
};

}  // namespace engine

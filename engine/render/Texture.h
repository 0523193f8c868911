#pragma once
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine {

enum class TextureFilter : uint8_t { Linear, Nearest };
enum class TextureWrap : uint8_t { Clamp, Repeat };

/// A picture for drawing: kept in memory (headless runs never touch the GPU) and uploaded by
/// the renderer the first time it is drawn or after it changed. Shared by materials and sprites.
/// Texture coordinates have their origin at the picture's top-left corner (v grows downwards).
class Texture {
public:
    explicit Texture(Image image, TextureFilter filter = TextureFilter::Linear, TextureWrap wrap = TextureWrap::Clamp,
                     bool mipmaps = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// A decoded image file; nullptr (with a log line) when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::string& path, TextureWrap wrap = TextureWrap::Clamp);
    /// One white pixel: what an untextured material samples.
    static const std::shared_ptr<Texture>& White();

    int Width() const { return _image.width; }
    int Height() const { return _image.height; }
    const Image& GetImage() const { return _image; }
    /// Replaces the pixels; the renderer uploads them again before the next draw.
    void SetImage(Image image);
    /// Changes part of the picture (glyph atlases grow this way); the renderer re-uploads.
    Image& EditImage() { ++_version; return _image; }
    TextureFilter GetFilter() const { return _filter; }
    TextureWrap GetWrap() const { return _wrap; }
    bool HasMipmaps() const { return _mipmaps; }
    uint32_t GetVersion() const { return _version; }

    std::string name;  ///< for log lines

    /// Marks a texel that is plain opaque white, so that untextured UI quads can draw from this
    /// texture (and in the same batch as its sprites or glyphs).
    void SetSolidTexel(Vec2 uv) { _solid = uv; _hasSolid = true; }
    bool HasSolidTexel() const { return _hasSolid; }
    Vec2 GetSolidTexel() const { return _solid; }

    /// The GL name, uploading first when needed (renderer only, context current).
    uint32_t Bind();

private:
    Image _image;
    TextureFilter _filter;
    TextureWrap _wrap;
    bool _mipmaps;
    uint32_t _version = 1;
    uint32_t _glName = 0;
    uint32_t _glVersion = 0;
    uint32_t _glGeneration = 0;
    Vec2 _solid;
    bool _hasSolid = false;
};

}  // namespace engine

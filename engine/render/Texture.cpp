/*
 * Keeps a picture in memory and mirrors it into a GL texture on demand. Construction and SetImage
 * touch only the pixels and a version counter. Bind compares that counter and the context
 * generation with those of its last upload, and does the GL work only when they differ. The pixels
 * are kept after an upload, so a new context can be filled from them again.
 */
#include "engine/render/Texture.h"

#include "engine/platform/GlApi.h"

#include "engine/render/GpuResources.h"

namespace engine {

Texture::Texture(Image image, TextureFilter filter, TextureWrap wrap, bool mipmaps)
    : _image(std::move(image)), _filter(filter), _wrap(wrap), _mipmaps(mipmaps) {
    if (_image.Empty()) _image = Image::Filled(1, 1, Color::White());
}

Texture::~Texture() {
    // A name from a former context is not queued: the present context may have given the same
    // number to another texture.
    if (_glName && _glGeneration == gpu::ContextGeneration()) gpu::QueueDelete(gpu::Kind::Texture, _glName);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, TextureWrap wrap) {
    Image image = Image::LoadFile(path);
    // Tested before construction, because the constructor would turn an empty image into a white
    // pixel and hide the failure.
    if (image.Empty()) return nullptr;
    auto texture = std::make_shared<Texture>(std::move(image), TextureFilter::Linear, wrap, false);
    texture->name = path;
    return texture;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(Image::Filled(1, 1, Color::White()));
        t->name = "white";
        return t;
    }();
    return white;
}

void Texture::SetImage(Image image) {
    _image = image.Empty() ? Image::Filled(1, 1, Color::White()) : std::move(image);
    ++_version;
}

uint32_t Texture::Bind() {
    if (_glGeneration != gpu::ContextGeneration()) {
        // Made by a context that has since gone: its name means nothing now.
        _glName = 0;
        // Versions start at 1, so zero forces the upload below.
        _glVersion = 0;
        _glGeneration = gpu::ContextGeneration();
    }
    if (!_glName) {
        GLuint name = 0;
        glGenTextures(1, &name);
        _glName = name;
    }
    glBindTexture(GL_TEXTURE_2D, _glName);
    if (_glVersion != _version) {
        // Rows go up top-first; the samplers' v therefore grows downwards in the picture, and the
        // meshes' and quads' texture coordinates are made for that.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _image.width, _image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     _image.pixels.data());
        GLint mag = _filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
        // Without mipmaps the minifying filter must be a plain one: a mipmap filter, which is GL's
        // default, would leave the texture incomplete.
        GLint min = mag;
        if (_mipmaps) {
            glGenerateMipmap(GL_TEXTURE_2D);
            min = _filter == TextureFilter::Nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
        }
        GLint wrap = _wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        _glVersion = _version;
    }
    return _glName;
}

}  // namespace engine

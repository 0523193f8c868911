#pragma once
// An offscreen window with a GL 3.3 context and a renderer, shared by the drawing tests.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace engine::test {

class GlTestContext {
public:
    static constexpr int WIDTH = 270;
    static constexpr int HEIGHT = 480;

    /// The shared context, or nullptr (with the reason) when this machine cannot draw offscreen.
    static GlTestContext* Get(std::string* why = nullptr) {
        static std::string reason;
        static std::unique_ptr<GlTestContext> shared = [] {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            auto c = std::make_unique<GlTestContext>();
            c->window = Window::Open({"test", WIDTH, HEIGHT, false}, reason);
            if (!c->window) return std::unique_ptr<GlTestContext>();
            c->renderer = std::make_unique<Renderer>();
            if (!c->renderer->Init(reason)) return std::unique_ptr<GlTestContext>();
            return c;
        }();
        if (why) *why = reason;
        return shared.get();
    }

    /// Where the tests leave their pictures for a person to look at.
    static std::string ShotPath(const std::string& name) {
        std::filesystem::path dir = std::filesystem::path(SIEGEWORKS_BINARY_DIR) / "test-shots";
        std::filesystem::create_directories(dir);
        return (dir / (name + ".png")).string();
    }

    ~GlTestContext() {
        renderer.reset();
        window.reset();
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace engine::test

/// Fails the test (rather than skipping it) when the context cannot be made: drawing offscreen
/// is part of what the engine promises.
#define REQUIRE_GL(ctx)                                                 \
    std::string glWhy_;                                                 \
    auto* ctx = ::engine::test::GlTestContext::Get(&glWhy_);            \
    ASSERT_NE(ctx, nullptr) << "no offscreen GL 3.3 context: " << glWhy_

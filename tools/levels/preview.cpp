// Draws a level preview (written by level_builder --preview) offscreen at the game's portrait
// size and writes it to a PNG, for looking at the battle's content without the game.
//
//   SDL_VIDEODRIVER=offscreen level_preview --content build/content build/level_preview/Lv1.json out.png
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/PrototypeLoader.h"
#include "engine/scene/World.h"

int main(int argc, char** argv) {
    constexpr int WIDTH = 540, HEIGHT = 960;
    std::string content, input, output;
    float seconds = 0.5f;
    // An option is taken only when a value follows it, so a trailing "--content" drops through and
    // counts as a plain argument. The first plain argument becomes the input and each later one
    // overwrites the output: "a.json x.png y.png" writes y.png.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--content") && i + 1 < argc) content = argv[++i];
        else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::stof(argv[++i]);
        else if (input.empty()) input = argv[i];
        else output = argv[i];
    }
    if (content.empty() || input.empty() || output.empty()) {
        std::fprintf(stderr, "usage: %s --content DIR [--seconds S] PREVIEW.json OUT.png\n", argv[0]);
        return 2;
    }
    std::string error;
    auto window = engine::Window::Open({"preview", WIDTH, HEIGHT, false}, error);
    if (!window) {
        std::fprintf(stderr, "preview: no window: %s\n", error.c_str());
        return 1;
    }
    // Declared after the window and before the world, so destruction runs world, renderer, window.
    // The RenderSystem added below is handed this renderer, which therefore has to outlive the
    // world.
    engine::Renderer renderer;
    if (!renderer.Init(error)) {
        std::fprintf(stderr, "preview: %s\n", error.c_str());
        return 1;
    }
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    engine::RegisterRenderComponents(registry);
    // Registered only if the registry does not hold it yet, so the call above may add the particle
    // system itself without a double registration.
    if (!registry.Has<engine::ParticleSystem>()) engine::ParticleSystem::Register(registry);
    engine::Screen::SetSize(WIDTH, HEIGHT);

    engine::World world;
    world.Add<engine::RenderSystem>(engine::Stage::Render, renderer);
    world.SetRendering(true);
    world.GetResources().SetRoot(content);
    // An input that cannot be opened is not checked here: the text stays empty, the JSON parser
    // throws on it, and the catch below reports it with exit code 1.
    std::ifstream in(input);
    std::stringstream text;
    text << in.rdbuf();
    try {
        engine::InstantiateFromJson(world, nlohmann::json::parse(text.str()), input);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "preview: %s\n", e.what());
        return 1;
    }
    // Fixed steps of a thirtieth of a second, whatever the real time taken. The count rounds up:
    // 0.05 s takes two steps, at t = 0 and t = 0.033. Zero or a negative value takes none.
    for (float t = 0; t < seconds; t += 1.0f / 30) world.Step(1.0f / 30);
    renderer.Finish();
    if (!renderer.ReadPixels().WritePng(output)) {
        std::fprintf(stderr, "preview: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

// libFuzzer target: the content loaders, as the game runs them on a prototype, a dialog layout,
// a scene or an animation controller. Whatever the text, a load ends in a value or a
// ContentError naming the file; no other exception, no crash and no leak. A tree that loads is
// freed again (instantiating it would run the game's hooks, which are not the loaders). The texts
// are parsed into one kept document too, which must agree with a parse into a new value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/GameWorld.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/resources/ContentDocument.h"
#include "engine/resources/ContentJson.h"
#include "engine/resources/Resources.h"
#include "engine/scene/PrototypeLoader.h"
#include "engine/scene/World.h"

namespace {
// Kept to the end of the process: destroyed by the exit handlers, it would outlive the game's
// static registries its objects tell on their destruction.
engine::World* world = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::EngineLog::SetEchoToStderr(false);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The game's own world and content, so that prototypes may name its materials, textures,
    // controllers and every component type the game registers.
    world = BuildGameWorld({.contentDir = SIEGEWORKS_CONTENT_DIR}).release();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::LoadContext ctx;
    ctx.file = "Fuzz/Prototype";
    ctx.resources = &world->GetResources();
    nlohmann::json json;
    std::string fault;
    try {
        json = engine::ParseContentJson(text, ctx);
    } catch (const engine::ContentError& e) {
        fault = e.what();
    }
    // The loader parses into a document kept between files: whatever came before, it must give
    // what a parse into a new value gives, or fail with the same words.
    static engine::ContentDocument kept;
    try {
        if (kept.Parse(text, ctx) != json || !fault.empty()) std::abort();
    } catch (const engine::ContentError& e) {
        if (fault != e.what()) std::abort();
    }
    if (!fault.empty()) return 0;
    try {
        if (engine::SceneObject* root = engine::LoadPrototypeTree(*world, json, ctx)) world->DestroyAssetTree(root);
    } catch (const engine::ContentError&) {
    }
    try {
        (void)engine::AnimatorController::FromText(text, "Fuzz/Controller");
    } catch (const engine::ContentError&) {
    }
    return 0;
}

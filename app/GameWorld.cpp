/*
 * Builds a world ready to be stepped: component types and seams first, then the systems in their
 * stages, then the content root. Input, rendering and the bot join only when asked for, which lets
 * one function serve window and headless runs. The registry is global and outlasts the world,
 * while the seams are wired anew for each one.
 */
#include "app/GameWorld.h"

#include "app/AutoPlayer.h"
#include "app/GameWiring.h"
#include "app/KeyboardShortcuts.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsContacts.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"

std::unique_ptr<engine::World> BuildGameWorld(const GameWorldOptions& options) {
    using engine::Stage;
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    // Registering a type twice is an error, so a second world in the same process finds
    // GameManager here and skips the list.
    if (!registry.Find("GameManager")) RegisterGameComponents(registry);
    WireGameSeams();

    auto world = std::make_unique<engine::World>();
    // Input first, so that every hook of a frame sees that frame's touches; the render system
    // before the UI, which draws through it.
    if (options.input) world->Add<engine::InputSystem>(Stage::Input, *options.input);
    if (options.renderer) world->Add<engine::RenderSystem>(Stage::Render, *options.renderer);
    world->Add<engine::UISystem>(Stage::Input);
    world->Add<engine::AnimationSystem>(Stage::Update);
    world->Add<engine::PhysicsSystem>(Stage::Physics);
    world->Add<engine::PhysicsContacts>(Stage::Contacts);
    world->Add<engine::TweenSystem>(Stage::Tweens);
    if (options.input) world->Add<KeyboardShortcuts>(Stage::LateUpdate);
    if (AutoPlayer::IsRequested()) world->Add<AutoPlayer>(Stage::LateUpdate);
    world->SetRendering(options.renderer != nullptr);
    if (!options.contentDir.empty()) world->GetResources().SetRoot(options.contentDir);
    return world;
}

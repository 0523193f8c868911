#pragma once
#include <functional>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIDrawList.h"
#include "engine/scene/World.h"

namespace engine {

class Camera;

/// The render stage of the frame: walks the world's cameras, mesh, particle and line renderers
/// and the directional light into draw lists, then has the UI builders fill the UI draw list and
/// draws it over everything. Owned by its world (World::Add at the render stage); needs a
/// Renderer whose context is current whenever the world steps with rendering on.
class RenderSystem final : public WorldSystem {
public:
    using UIBuilder = std::function<void(UIDrawList&)>;

    explicit RenderSystem(Renderer& renderer);
    ~RenderSystem() override;

    void Tick(World& world, double dt) override;  ///< draws the frame

    /// Adds a UI builder; builders run in increasing `order` (equal orders in the order added)
    /// each rendered frame. Returns a handle for RemoveUIBuilder.
    int AddUIBuilder(int order, UIBuilder builder);
    void RemoveUIBuilder(int handle);

    Renderer& GetRenderer() { return _renderer; }
    /// The UI list of the last frame (tests read what was drawn).
    const UIDrawList& GetUIDrawList() const { return _ui; }

private:
    void DrawCameras(World& world, const LightSetup& light);
    void DrawCamera(World& world, Camera& camera, const LightSetup& light);

    struct Builder {
        int handle;
        int order;
        UIBuilder build;
    };
    Renderer& _renderer;
    DrawList _list;
    UIDrawList _ui;
    std::vector<Builder> _builders;
    // Scratch lists of the frame's collection; they keep their memory from frame to frame.
    std::vector<Camera*> _cameraScratch;
    std::vector<int> _handleScratch;
    std::vector<Vec3> _pointScratch;
    int _nextHandle = 1;
    uint64_t _framesDrawn = 0;
    bool _worldDrawn = false;  // the cameras have drawn at least once
    Material _defaultLit{"Lit"};
    Material _defaultParticles{"Particles/Alpha"};
    Material _defaultLine{"Line"};
};

}  // namespace engine

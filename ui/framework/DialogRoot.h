#pragma once
#include <span>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
class ComponentRegistry;
class UIRect;
}  // namespace engine

namespace BaseFramework::UI {

class Dialog;

/// The UI root: one object, kept across scene changes, that holds the UI camera (the child
/// "UICamera") and the dialog layer nodes (the children of "Nodes"; node i is dialog layer i,
/// and later nodes draw over earlier ones). Its layout is "Dialog/DialogRoot".
class DialogRoot final : public engine::Behaviour {
public:
    static void Register(engine::ComponentRegistry& registry);

    /// The content path of the UI root's layout.
    static constexpr const char* PREFAB_PATH = "Dialog/DialogRoot";

    /// The camera that sees the UI: a UI object's world position is its screen point.
    static inline engine::Ref<engine::Camera> uiCamera;
    /// The layer nodes, in child order (an entry is absent when that child is no UI rectangle).
    static std::span<const engine::Ref<engine::UIRect>> nodes() { return _nodes; }

    /// The UI root, cloned from its layout when there is none yet; throws std::runtime_error
    /// when the layout is missing (a broken install).
    static DialogRoot* Init();
    /// The UI root, or nullptr when there is none.
    static DialogRoot* Instance() { return _instance.Get(); }
    /// Puts the dialog on layer node `layer` (clamped to the nodes there are), above the dialogs
    /// already there; the dialog keeps its local position, rotation and scale.
    static void SetDialogLayer(Dialog* dialog, int layer);
    /// The layer node right above the one the dialog is on (the top node stays the top one);
    /// nullptr when the dialog is on no layer node.
    static engine::UIRect* NodeAbove(const Dialog* dialog);
    /// Sets the UI camera so that it sees the UI plane as the screen: orthographic, looking at
    /// the screen's centre, one world unit a pixel (done at set-up and every frame).
    static void FitCamera();

    void OnCreate() override;      ///< names the object "DialogRoot"; the first root registers, others go
    void OnLateUpdate() override;  ///< keeps the UI camera fitted to the screen
    void OnDestroy() override;     ///< forgets itself (and its camera and nodes) if it is the root

private:
    /// Finds the camera and the nodes and marks the root to survive scene changes; idempotent.
    void DoInit();

    static inline std::vector<engine::Ref<engine::UIRect>> _nodes;
    static inline engine::Ref<DialogRoot> _instance;
};

}  // namespace BaseFramework::UI

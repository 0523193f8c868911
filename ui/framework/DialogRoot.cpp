/*
 * Creates the one UI root on demand and keeps its camera matched to the screen. Init clones the
 * layout, and the clone's creation hook or Init itself registers it in the static _instance;
 * DoInit then fills the static camera and node list that the layer functions read. Each late
 * update fits the camera again, so a resized screen is followed. OnDestroy empties the shared
 * state, but only for the registered root.
 */
#include "ui/framework/DialogRoot.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "ui/framework/Dialog.h"

namespace BaseFramework::UI {
namespace {
constexpr const char* TAG = "DialogRoot";
// Far enough in front of the UI plane for any depth a UI object is given.
constexpr float CAMERA_DISTANCE = 1000.0f;
}  // namespace

void DialogRoot::Register(engine::ComponentRegistry& registry) { registry.Add<DialogRoot>("DialogRoot"); }

DialogRoot* DialogRoot::Init() {
    if (DialogRoot* root = _instance.Get()) return root;
    engine::World& world = engine::World::Current();
    engine::SceneObject* layout = world.GetResources().LoadPrototype(PREFAB_PATH);
    if (!layout) throw std::runtime_error(std::string("the UI root's layout is missing: ") + PREFAB_PATH);
    engine::SceneObject* clone = world.Instantiate(*layout);
    auto* root = clone->GetComponent<DialogRoot>();
    if (!root) {
        world.Destroy(clone);
        throw std::runtime_error(std::string("the UI root's layout has no DialogRoot: ") + PREFAB_PATH);
    }
    // The clone's creation hook registered it already, unless its layout is inactive.
    _instance = root;
    // Usually a second run after the creation hook's; it does no harm because DoInit rebuilds the
    // node list from scratch.
    root->DoInit();
    return root;
}

void DialogRoot::OnCreate() {
    GetSceneObject()->SetName("DialogRoot");
    DialogRoot* current = _instance.Get();
    if (!current) {
        _instance = this;
        DoInit();
    } else if (current != this) {
        // This duplicate never touched the shared state, and its OnDestroy leaves it alone because
        // _instance is another root.
        GetWorld().Destroy(GetSceneObject());
    }
}

void DialogRoot::DoInit() {
    engine::Transform* own = GetTransform();
    engine::Transform* cameraObject = own->Find("UICamera");
    uiCamera = cameraObject ? cameraObject->GetSceneObject()->GetComponent<engine::Camera>() : nullptr;
    if (!uiCamera) Log::E(TAG, "the UI root has no camera on its child \"UICamera\"");
    _nodes.clear();
    if (engine::Transform* holder = own->Find("Nodes")) {
        // A child that is no UIRect still gets an empty entry, so that list indices stay equal to
        // layer numbers.
        for (engine::Transform* child : holder->GetChildren()) _nodes.emplace_back(dynamic_cast<engine::UIRect*>(child));
    } else {
        Log::E(TAG, "the UI root has no child \"Nodes\"");
    }
    GetWorld().DontDestroyOnLoad(GetSceneObject());
    FitCamera();
}

void DialogRoot::FitCamera() {
    engine::Camera* camera = uiCamera.Get();
    if (!camera) return;
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    // The UI's world space is the screen in pixels, origin bottom-left, on the plane z = 0.
    camera->orthographic = true;
    // Half the height: 1080 pixels give 540, so the view spans 1080 units, one per pixel.
    camera->orthographicSize = h * 0.5f;
    camera->viewport = {0, 0, 1, 1};
    camera->nearClip = 0.1f;
    // Puts the UI plane, 1000 units away, in the middle of the depth range.
    camera->farClip = CAMERA_DISTANCE * 2;
    engine::Transform* t = camera->GetTransform();
    // On a 1920 by 1080 screen this is (960, 540, -1000), which puts world (0, 0) at the
    // bottom-left corner.
    const engine::Vec3 place{w * 0.5f, h * 0.5f, -CAMERA_DISTANCE};
    // Only on a change: moving a transform marks everything below it for a new layout.
    if (engine::Vec3::Distance(t->GetPosition(), place) > 1e-3f) t->SetPosition(place);
    if (!(t->GetRotation() == engine::Quat::Identity())) t->SetRotation(engine::Quat::Identity());
}

void DialogRoot::OnLateUpdate() {
    if (_instance.Get() == this) FitCamera();
}

void DialogRoot::OnDestroy() {
    if (_instance.Get() != this) return;
    _instance.Reset();
    uiCamera.Reset();
    _nodes.clear();
}

void DialogRoot::SetDialogLayer(Dialog* dialog, int layer) {
    if (!dialog) return;
    if (_nodes.empty()) {
        Log::E(TAG, "no layer nodes to put " + dialog->GetName() + " on");
        return;
    }
    const int last = static_cast<int>(_nodes.size()) - 1;
    // With four nodes, layer 9 becomes 3 and layer -1 becomes 0. The empty check above must come
    // first, since std::clamp needs a non-negative upper bound here.
    const int index = std::clamp(layer, 0, last);
    engine::UIRect* node = _nodes[static_cast<size_t>(index)].Get();
    if (!node) {
        Log::E(TAG, "layer node " + std::to_string(index) + " is absent; " + dialog->GetName() + " stays where it is");
        return;
    }
    engine::Transform* t = dialog->GetTransform();
    t->SetParent(node, false);
    t->SetAsLastSibling();
}

engine::UIRect* DialogRoot::NodeAbove(const Dialog* dialog) {
    const engine::Transform* parent = dialog ? dialog->GetTransform()->GetParent() : nullptr;
    // The parent test keeps a dialog without a parent from matching an empty entry. With three
    // nodes, a dialog on node 2 gets min(3, 2), node 2 again.
    for (size_t i = 0; parent && i < _nodes.size(); ++i)
        if (_nodes[i].Get() == parent) return _nodes[std::min(i + 1, _nodes.size() - 1)].Get();
    return nullptr;
}

}  // namespace BaseFramework::UI

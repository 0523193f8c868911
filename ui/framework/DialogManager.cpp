/*
 * Tracks dialogs and their layouts by name in two static maps whose Refs read as null once the
 * object is gone. Open<T> first asks FindReusable; failing that it calls CloneLayout, ChangeLayer
 * and InitDialog in this order, and both ways end in HandOut. Apart from Reset, an entry leaves
 * _showCache through the destroy callback that InitDialog adds, so a hidden dialog stays tracked
 * and reusable.
 */
#include "ui/framework/DialogManager.h"

#include "core/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "ui/framework/DialogRoot.h"

namespace BaseFramework::UI {
namespace {
engine::Resources& Database() { return engine::World::Current().GetResources(); }
}  // namespace

Dialog* DialogManager::FindReusable(const std::string& name) {
    DialogRoot::Init();
    auto it = _showCache.find(name);
    if (it == _showCache.end()) return nullptr;
    Dialog* dialog = it->second.Get();
    // A dialog destroyed on close stays tracked until the end of the frame in which it closed;
    // handing it out again would give the caller a dialog that is about to vanish.
    if (!dialog || dialog->IsClosingForGood()) return nullptr;
    return dialog;
}

// layoutName is set only when the layout loads. Open tracks the dialog under it but searches by
// class name, so reuse depends on the two being equal.
engine::SceneObject* DialogManager::CloneLayout(const std::string& name, std::string& layoutName) {
    engine::SceneObject* layout = LoadPrefab(name);
    if (!layout) return nullptr;
    layoutName = layout->GetName();
    // The clone's creation and activation hooks run here, before it is named or tracked.
    return engine::World::Current().Instantiate(*layout);
}

void DialogManager::HandOut(Dialog* dialog, const std::string& name) {
    onDialogOpen.Invoke(TAG, dialog);
    if (dialog->isUnloadPrefabOnClose) dialog->OnClose([name] { UnloadPrefab(name); });
    // The dialog's own close lists are emptied when it is deactivated, so each hand-out adds these
    // again. Moving from the snapshot's copies leaves the shared list intact.
    for (CallbackList<Dialog*>::Callback& callback : onDialogClose.Snapshot()) dialog->OnClose(std::move(callback));
}

Dialog* DialogManager::InitDialog(Dialog* dialog, const std::string& name) {
    if (!dialog) return nullptr;
    dialog->GetSceneObject()->SetName(name);
    dialog->SetDialogName(name);
    dialog->OnDestroyed([](Dialog* d) {
        // Only this dialog's own entry: a fresh dialog of the same name may have replaced it.
        auto it = _showCache.find(d->dialogName);
        // The Ref may already read null while its dialog is being destroyed; such an entry goes
        // too. The lookup uses dialogName, which therefore must not change while the dialog is
        // tracked.
        if (it != _showCache.end() && (!it->second || it->second.Get() == d)) _showCache.erase(it);
    });
    dialog->GetTransform()->SetLocalRotation(engine::Quat::Identity());
    _showCache[name] = dialog;
    return dialog;
}

void DialogManager::ChangeLayer(Dialog* dialog, int layer) {
    DialogRoot::Init();
    DialogRoot::SetDialogLayer(dialog, layer);
}

// Unlike FindReusable, this also returns a dialog that is closing for good.
Dialog* DialogManager::GetDialog(const std::string& name) {
    auto it = _showCache.find(name);
    return it == _showCache.end() ? nullptr : it->second.Get();
}

void DialogManager::Close(const std::string& name) {
    if (Dialog* dialog = GetDialog(name)) dialog->Close();
}

bool DialogManager::IsDialogShowing(std::string_view name, bool /*checkRaycast*/) {
    for (const auto& [key, ref] : _showCache) {
        if (!name.empty() && key != name) continue;
        const Dialog* dialog = ref.Get();
        if (!dialog || !dialog->GetSceneObject()->IsActiveSelf()) continue;
        // With A Closing and B Opened, both active, an empty name skips A and gives true for B,
        // while the name A gives false; an active dialog still Opening counts as showing.
        if (dialog->dialogStatus == DialogStatus::Closing || dialog->dialogStatus == DialogStatus::Closed) continue;
        return true;
    }
    return false;
}

engine::SceneObject* DialogManager::LoadPrefab(const std::string& name) {
    engine::SceneObject* layout = Database().LoadPrototype(PREFAB_PATH + name);
    if (!layout) {
        Log::E(TAG, "Dialog prefab is null: " + name);
        return nullptr;
    }
    _dialogPrefabs[name] = layout;
    return layout;
}

void DialogManager::UnloadPrefab(const std::string& name) {
    auto it = _dialogPrefabs.find(name);
    if (it == _dialogPrefabs.end()) return;
    Database().Unload<engine::Prototype>(PREFAB_PATH + name);
    _dialogPrefabs.erase(it);
}

void DialogManager::UnloadAllPrefab() {
    engine::Resources& database = Database();
    for (const auto& entry : _dialogPrefabs) database.Unload<engine::Prototype>(PREFAB_PATH + entry.first);
    // Cleared after the loop, since erasing entries inside it would invalidate the iterator.
    _dialogPrefabs.clear();
}

void DialogManager::ExportCurrntMessage() {
    std::string text;
    for (const auto& [key, layout] : _dialogPrefabs) {
        if (layout)
            text += "dialog name:" + key + "\n";
        else
            Log::W(TAG, "ExportCurrntMessage {0} is null", key);
    }
    Log::I(TAG, text);
}

// Only forgets: no dialog is closed and no layout is unloaded here.
void DialogManager::Reset() {
    _dialogPrefabs.clear();
    _showCache.clear();
    onDialogOpen.Clear();
    onDialogClose.Clear();
}

}  // namespace BaseFramework::UI

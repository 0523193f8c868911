#pragma once
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/log/Log.h"
#include "core/util/TypeName.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "ui/framework/CallbackList.h"
#include "ui/framework/Dialog.h"

namespace BaseFramework::UI {

/// The registry of dialogs: loads dialog layouts ("Dialog/" + class name), opens dialogs by class
/// on a layer of the UI root, reuses one that still exists, closes, finds and counts them, and
/// unloads layouts. A dialog's name is its class name without namespace. The first use creates
/// the UI root (DialogRoot::Init). Main thread only.
class DialogManager {
public:
    static constexpr const char* TAG = "DialogManager";
    static constexpr const char* PREFAB_PATH = "Dialog/";

    /// Called each time Open<T> hands out a dialog.
    static inline CallbackList<Dialog*> onDialogOpen;
    /// Its callbacks of the moment are added to the close callbacks of each dialog Open<T> hands out.
    static inline CallbackList<Dialog*> onDialogClose;

    /// The dialog of class T on layer `layer` (clamped to the layer nodes), above the others
    /// there: the existing one if it is still alive and not on its way to destruction (it is
    /// activated if it was hidden, its close cut short if it was closing), else a fresh clone of
    /// its layout. nullptr when there is no
    /// layout (with an error line).
    template <typename T>
    static T* Open(int layer);
    /// Closes the dialog of class T, if there is one.
    template <typename T>
    static void Close();
    /// The live dialog of class T, or nullptr.
    template <typename T>
    static T* GetDialog();
    /// Whether a dialog named `name` (any dialog when empty) is alive, active and neither
    /// closing nor closed. `checkRaycast` does not change the answer.
    static bool IsDialogShowing(std::string_view name = {}, bool checkRaycast = false);
    template <typename T>
    static bool IsDialogShowing() {
        return IsDialogShowing(ShortTypeName<T>());
    }
    /// Loads "Dialog/" + T's name from the resource database (every call) and records it;
    /// nullptr, with an error line, when there is none.
    template <typename T>
    static engine::SceneObject* LoadPrefab() {
        return LoadPrefab(ShortTypeName<T>());
    }
    /// Unloads T's layout if it was loaded.
    template <typename T>
    static void UnloadPrefab() {
        UnloadPrefab(ShortTypeName<T>());
    }
    /// Unloads every recorded layout.
    static void UnloadAllPrefab();
    /// Moves a dialog to the top of another layer.
    static void ChangeLayer(Dialog* dialog, int layer);
    /// Names a fresh dialog `name`, tracks it under that name until it is destroyed, and resets
    /// its local rotation; returns it.
    static Dialog* InitDialog(Dialog* dialog, const std::string& name);
    /// Writes the names of the loaded layouts as one info line (a warning for each lost one).
    static void ExportCurrntMessage();

    /// Forgets every record and callback (a new world: its dialogs and layouts are not these).
    static void Reset();

    /// By name, for code that has no class at hand; the template forms call these.
    static engine::SceneObject* LoadPrefab(const std::string& name);
    static void UnloadPrefab(const std::string& name);
    static Dialog* GetDialog(const std::string& name);
    static void Close(const std::string& name);

private:
    /// The tracked dialog that Open may hand out again, or nullptr.
    static Dialog* FindReusable(const std::string& name);
    /// Clones the layout of `name`; the root object of the clone, or nullptr.
    static engine::SceneObject* CloneLayout(const std::string& name, std::string& layoutName);
    /// Steps after a dialog is found or made: open callbacks and close callbacks.
    static void HandOut(Dialog* dialog, const std::string& name);

    static inline std::map<std::string, engine::Ref<engine::SceneObject>> _dialogPrefabs;
    static inline std::map<std::string, engine::Ref<Dialog>> _showCache;
};

template <typename T>
T* DialogManager::Open(int layer) {
    static_assert(std::is_base_of_v<Dialog, T>, "dialogs derive from Dialog");
    const std::string& name = ShortTypeName<T>();
    T* dialog = dynamic_cast<T*>(FindReusable(name));
    if (dialog) {
        // A kept dialog still animating its close ends the close now, so that it opens again
        // instead of vanishing when its animation ends.
        if (dialog->dialogStatus == DialogStatus::Closing) dialog->DoClose();
        ChangeLayer(dialog, layer);
        if (!dialog->GetSceneObject()->IsActiveSelf()) dialog->GetSceneObject()->SetActive(true);
    } else {
        std::string layoutName;
        engine::SceneObject* clone = CloneLayout(name, layoutName);
        if (!clone) return nullptr;
        dialog = clone->GetComponent<T>();
        if (!dialog) {
            Log::E(TAG, "Dialog prefab has no " + name + " component");
            clone->GetWorld().Destroy(clone);
            return nullptr;
        }
        ChangeLayer(dialog, layer);
        InitDialog(dialog, layoutName);
    }
    HandOut(dialog, name);
    return dialog;
}

template <typename T>
void DialogManager::Close() {
    Close(ShortTypeName<T>());
}

template <typename T>
T* DialogManager::GetDialog() {
    return dynamic_cast<T*>(GetDialog(ShortTypeName<T>()));
}

}  // namespace BaseFramework::UI

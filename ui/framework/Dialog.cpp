/*
 * Drives one dialog from creation through showing and hiding to destruction, with dialogStatus
 * deciding which step may run next. Activation leads through an optional tween to FinishOpen, and
 * Close() through another to DoClose, which destroys or deactivates the object. Both tweens share
 * _animation, so a single Kill stops whichever is running. Callbacks come in pairs of lists, plain
 * and Dialog*, and at each event the plain list runs first.
 */
#include "ui/framework/Dialog.h"

#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"

namespace BaseFramework::UI {

void Dialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<Dialog>("Dialog")
        .Field("isDestroyOnClose", &Dialog::isDestroyOnClose)
        .Field("isCloseByBack", &Dialog::isCloseByBack)
        .Field("isUnloadPrefabOnClose", &Dialog::isUnloadPrefabOnClose)
        .Field("isPlayOpenSound", &Dialog::isPlayOpenSound)
        .Field("isPlayCloseSound", &Dialog::isPlayCloseSound)
        .Field("isPlayOpenAnimation", &Dialog::isPlayOpenAnimation)
        .Field("isPlayCloseAnimation", &Dialog::isPlayCloseAnimation)
        .Field("openAniDuration", &Dialog::openAniDuration)
        .Field("closeAniDuration", &Dialog::closeAniDuration);
}

// dialogName is still empty while a fresh clone runs its first activation, because DialogManager
// names it afterwards; a callback that fails then is logged under the object's name.
std::string Dialog::Owner() const { return dialogName.empty() ? GetName() : dialogName; }

// --- hooks ----------------------------------------------------------------------------------

void Dialog::OnCreate() {
    dialogStatus = DialogStatus::None;
    bgImage = GetComponent<engine::UIImage>();
    engine::Transform* own = GetTransform();
    auto* panel = dynamic_cast<engine::UIRect*>(own->Find("Content"));
    if (!panel) panel = dynamic_cast<engine::UIRect*>(own->Find("Fit/Content"));
    // Stays null when neither child is a UIRect, and OnEnable then opens without an animation.
    content = panel;
    own->SetAsLastSibling();
    dialogStatus = DialogStatus::Init;
}

void Dialog::OnEnable() {
    dialogStatus = DialogStatus::Opening;
    if (isPlayOpenSound) PlayOpenSound();
    // Without a tween FinishOpen runs inside this call, so the opened callbacks are done before
    // activation returns.
    if (isPlayOpenAnimation && content)
        PlayOpenAnimation();
    else
        FinishOpen();
}

void Dialog::OnUpdate() {
    // The default OnBackClick ends in Close(), which ignores a key pressed while the dialog is
    // still opening or already closing.
    if (isCloseByBack && engine::Input::BackKeyDown()) OnBackClick();
}

void Dialog::OnDisable() {
    // An animation still running would go on moving the panel of a hidden dialog, and its
    // completion would finish a sequence that no longer applies.
    _animation.Kill();
    dialogStatus = DialogStatus::Disable;
    std::string owner = Owner();
    _onDisable.Invoke(owner);
    _onDialogDisable.Invoke(owner, this);
    // Emptied only after the disable callbacks have run. The destroy lists are left alone:
    // DialogManager adds its untracking callback once per dialog, and it has to survive every
    // hiding.
    _onDialogClose.Clear();
    _onDialogDisable.Clear();
    _onDialogOpened.Clear();
    _onClose.Clear();
    _onDisable.Clear();
    _onOpened.Clear();
}

void Dialog::OnDestroy() {
    _animation.Kill();
    dialogStatus = DialogStatus::None;
    std::string owner = Owner();
    _onDestroy.Invoke(owner);
    _onDialogDestroy.Invoke(owner, this);
    _onDestroy.Clear();
    _onDialogDestroy.Clear();
}

// --- virtual operations ---------------------------------------------------------------------

void Dialog::OnBackClick() { Close(); }

Dialog* Dialog::SetDialogName(std::string name) {
    dialogName = std::move(name);
    return this;
}

void Dialog::PlayOpenSound() {}
void Dialog::PlayCloseSound() {}
engine::Tween Dialog::GetOpenAnimation() { return {}; }
engine::Tween Dialog::GetCloseAnimation() { return {}; }

Dialog* Dialog::Open() {
    if (!IsOpened()) GetSceneObject()->SetActive(true);
    return this;
}

bool Dialog::IsOpened() const {
    const engine::SceneObject* object = GetSceneObject();
    return !IsDestroying() && object && !object->IsDestroying() && dialogStatus == DialogStatus::Opening &&
           object->IsActiveSelf();
}

void Dialog::Close() {
    if (IsDestroying() || !GetSceneObject() || GetSceneObject()->IsDestroying()) return;
    if (dialogStatus != DialogStatus::Opened) return;
    // Set before the callbacks, so a close callback that calls Close() again stops at the check
    // above instead of starting a second close.
    dialogStatus = DialogStatus::Closing;
    std::string owner = Owner();
    _onClose.Invoke(owner);
    _onDialogClose.Invoke(owner, this);
    if (isPlayCloseSound) PlayCloseSound();
    if (isPlayCloseAnimation)
        PlayCloseAnimation();
    else
        DoClose();
}

// --- sequence steps -------------------------------------------------------------------------

void Dialog::PlayOpenAnimation() {
    engine::Tween animation = GetOpenAnimation();
    if (!animation) {
        FinishOpen();
        return;
    }
    // The completion may come after the dialog is gone, so it holds a Ref and tests it instead of
    // capturing this. The status test drops a completion that arrives after the dialog was hidden:
    // Disable is not Opening, so FinishOpen does not run.
    engine::Ref<Dialog> self(this);
    animation.OnComplete([self] {
        Dialog* d = self.Get();
        if (d && d->dialogStatus == DialogStatus::Opening) d->FinishOpen();
    });
    _animation = animation;
}

void Dialog::PlayCloseAnimation() {
    engine::Tween animation = GetCloseAnimation();
    if (!animation) {
        DoClose();
        return;
    }
    engine::Ref<Dialog> self(this);
    animation.OnComplete([self] {
        Dialog* d = self.Get();
        // DialogManager::Open may end this close early through DoClose; the status is then no
        // longer Closing, and a late completion does not close the reopened dialog.
        if (d && d->dialogStatus == DialogStatus::Closing) d->DoClose();
    });
    _animation = animation;
}

void Dialog::FinishOpen() {
    _animation = {};
    std::string owner = Owner();
    _onOpened.Invoke(owner);
    _onDialogOpened.Invoke(owner, this);
    // An opened callback may already have closed or hidden the dialog; that status stands.
    if (dialogStatus == DialogStatus::Opening) dialogStatus = DialogStatus::Opened;
}

void Dialog::DoClose() {
    // Harmless from the close animation's own completion; stops it when the close is cut short.
    _animation.Kill();
    _animation = {};
    if (isDestroyOnClose)
        GetWorld().Destroy(GetSceneObject());
    else
        GetSceneObject()->SetActive(false);
    // Written last, because deactivating runs OnDisable, which sets Disable; a kept dialog would
    // otherwise end as Disable rather than Closed.
    dialogStatus = DialogStatus::Closed;
}

// A Closing dialog gives true with isDestroyOnClose and false without it, so FindReusable passes
// over the first and may hand out the second.
bool Dialog::IsClosingForGood() const {
    if (IsDestroying() || GetSceneObject()->IsDestroying()) return true;
    return isDestroyOnClose && (dialogStatus == DialogStatus::Closing || dialogStatus == DialogStatus::Closed);
}

// --- callbacks ------------------------------------------------------------------------------

Dialog* Dialog::OnOpen(Callback callback) {
    _onOpened.Add(std::move(callback));
    return this;
}
Dialog* Dialog::OnOpend(DialogCallback callback) {
    _onDialogOpened.Add(std::move(callback));
    return this;
}
Dialog* Dialog::OnClose(Callback callback) {
    _onClose.Add(std::move(callback));
    return this;
}
Dialog* Dialog::OnClose(DialogCallback callback) {
    _onDialogClose.Add(std::move(callback));
    return this;
}
Dialog* Dialog::OnDisabled(Callback callback) {
    _onDisable.Add(std::move(callback));
    return this;
}
Dialog* Dialog::OnDisabled(DialogCallback callback) {
    _onDialogDisable.Add(std::move(callback));
    return this;
}
// These outlive hiding and showing and are emptied only by OnDestroy, so one added at each opening
// would pile up on a kept dialog.
Dialog* Dialog::OnDestroyed(Callback callback) {
    _onDestroy.Add(std::move(callback));
    return this;
}
Dialog* Dialog::OnDestroyed(DialogCallback callback) {
    _onDialogDestroy.Add(std::move(callback));
    return this;
}

}  // namespace BaseFramework::UI

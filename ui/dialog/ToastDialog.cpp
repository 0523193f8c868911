#include "ui/dialog/ToastDialog.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIText.h"
#include "ui/framework/DialogManager.h"

void ToastDialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<ToastDialog>("ToastDialog")
        .Inherit<BaseFramework::UI::BaseDialog>()
        .Field("txtMsg", &ToastDialog::txtMsg)
        .Field("moveRoot", &ToastDialog::moveRoot)
        .Field("toPos", &ToastDialog::toPos);
}

ToastDialog* ToastDialog::ShowToast(const std::string& msg) {
    ToastDialog* toast = dialog.Get();
    // A toast whose slide ended this frame is closed and goes at the frame's end: a message now
    // needs a fresh one, or it would vanish with the old.
    if (!toast || toast->IsClosingForGood()) {
        toast = BaseFramework::UI::DialogManager::Open<ToastDialog>(10);
        dialog = engine::Ref<ToastDialog>(toast);
        // Its layout keeps it on close: room for any message the game shows, so that no later
        // message grows the text in play.
        if (engine::UIText* t = toast ? toast->txtMsg.Get() : nullptr) t->ReserveText(MESSAGE_ROOM);
    } else {
        toast->Open();
    }
    if (toast) toast->Toast(msg);
    return toast;
}

void ToastDialog::Toast(const std::string& msg) {
    engine::Transform* root = moveRoot.Get();
    if (!root) return;
    engine::Tweens::Kill(root);
    if (engine::UIText* t = txtMsg.Get()) t->SetText(msg);
    root->SetLocalPosition(toPos);
    engine::Ref<ToastDialog> self(this);
    engine::Tweens::LocalMoveY(root, 0.0f, SLIDE_SECONDS).OnComplete([self] {
        if (ToastDialog* d = self.Get()) d->Close();
    });
}

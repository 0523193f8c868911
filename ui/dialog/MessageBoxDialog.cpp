/*
 * Runs one message box and routes its answers to two callbacks. ShowMessage goes through ShowMsg
 * to SetBtn, which picks the visible buttons and binds their taps; the caller then sets captions,
 * callbacks and the automatic answer on the returned box. Taps and the timer end in the same two
 * click methods. ShowMsg resets only the message, title and buttons, so a box that is reused keeps
 * its earlier callbacks and captions until the setters replace them.
 */
#include "ui/dialog/MessageBoxDialog.h"

#include "core/timer/TimerManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "ui/ext/ButtonExtension.h"
#include "ui/framework/DialogManager.h"

using BaseFramework::TimerManager;
using BaseFramework::UI::DialogManager;

void MessageBoxDialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<MessageBoxDialog>("MessageBoxDialog")
        .Inherit<BaseFramework::UI::BaseDialog>()
        .Field("txtMsg", &MessageBoxDialog::txtMsg)
        .Field("txtTitle", &MessageBoxDialog::txtTitle)
        .Field("btnOk", &MessageBoxDialog::btnOk)
        .Field("txtOk", &MessageBoxDialog::txtOk)
        .Field("btnCancel", &MessageBoxDialog::btnCancel)
        .Field("txtCancel", &MessageBoxDialog::txtCancel);
}

MessageBoxDialog* MessageBoxDialog::ShowMessage(const std::string& msg, BtnType btnType, float /*duration*/) {
    if (MessageBoxDialog* old = DialogManager::GetDialog<MessageBoxDialog>()) old->Close();
    MessageBoxDialog* box = DialogManager::Open<MessageBoxDialog>(9);
    if (box) box->ShowMsg(msg, btnType);
    return box;
}

void MessageBoxDialog::ShowMsg(const std::string& msg, BtnType type) {
    if (engine::UIText* t = txtMsg.Get()) t->SetText(msg);
    SetTitle("");
    btnType = type;
    SetBtn();
}

void MessageBoxDialog::SetTitle(const std::string& title) {
    if (engine::UIText* t = txtTitle.Get()) t->SetText(title);
}

void MessageBoxDialog::SetOkBtn(const std::string& str) {
    if (engine::UIText* t = txtOk.Get()) t->SetText(str);
}

void MessageBoxDialog::SetCancelBtn(const std::string& str) {
    if (engine::UIText* t = txtCancel.Get()) t->SetText(str);
}

void MessageBoxDialog::SetBtn() {
    // The type's values work as bits: 1 shows OK and 2 shows cancel. CANCEL (2) gives 2 & 1 = 0
    // and 2 & 2 = 2, so only cancel shows; a value outside 0 to 3 leaves both buttons as they
    // were.
    const auto value = static_cast<std::int32_t>(btnType);
    if (value >= 0 && value <= 3) {
        if (engine::Button* b = btnOk.Get()) b->GetSceneObject()->SetActive(value & 1);
        if (engine::Button* b = btnCancel.Get()) b->GetSceneObject()->SetActive(value & 2);
    }
    // Bound at every showing: the guard of AddClick keeps one tap from answering twice.
    engine::Ref<MessageBoxDialog> self(this);
    ButtonExtension::AddClick(btnOk.Get(), [self] {
        if (MessageBoxDialog* d = self.Get()) d->BtnOk_Click();
    });
    ButtonExtension::AddClick(btnCancel.Get(), [self] {
        if (MessageBoxDialog* d = self.Get()) d->BtnCancel_Click();
    });
}

void MessageBoxDialog::SetAutoClose(float duration, bool defaultIsOk) {
    engine::Ref<MessageBoxDialog> self(this);
    _autoClosePending = true;
    TimerManager::Start(AUTO_CLOSE_TIMER, [self, defaultIsOk] {
        MessageBoxDialog* d = self.Get();
        if (!d) return;
        // Cleared before the answer runs: a callback that closes the box reaches OnDisable, which
        // must not find a timer pending that has already fired.
        d->_autoClosePending = false;
        if (defaultIsOk) d->BtnOk_Click();
        else d->BtnCancel_Click();
    }, duration);
}

void MessageBoxDialog::BtnOk_Click() {
    if (okCallBack) okCallBack();
}

void MessageBoxDialog::BtnCancel_Click() {
    if (cancleCallBack) cancleCallBack();
}

void MessageBoxDialog::OnDisable() {
    BaseDialog::OnDisable();
    // An answer due after the box has gone would speak for a box nobody sees (or one freed).
    if (_autoClosePending) TimerManager::Stop(AUTO_CLOSE_TIMER);
    _autoClosePending = false;
}

void MessageBoxDialog::OnDestroy() {
    // Covers a box destroyed with its answer still pending; after OnDisable the flag is already
    // false and this does nothing.
    if (_autoClosePending) TimerManager::Stop(AUTO_CLOSE_TIMER);
    _autoClosePending = false;
    BaseDialog::OnDestroy();
}

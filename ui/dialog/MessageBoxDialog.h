#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "ui/framework/BaseDialog.h"

namespace engine {
class Button;
class UIText;
}  // namespace engine

/// A message box on dialog layer 9 with up to two buttons, their callbacks and an automatic
/// default answer. The buttons and the answer only call the callbacks; closing is theirs to do.
/// Content fields "txtMsg", "txtTitle", "btnOk", "txtOk", "btnCancel", "txtCancel". Its layout
/// keeps the box on close, so that ShowMessage can close and reopen it in one call.
class MessageBoxDialog : public BaseFramework::UI::BaseDialog {
public:
    enum class BtnType : std::int32_t { NONE = 0, OK = 1, CANCEL = 2, OKCANCEL = 3 };

    static void Register(engine::ComponentRegistry& registry);

    /// The key of the automatic answer's timer.
    static constexpr const char* AUTO_CLOSE_TIMER = "MessageBoxDialog_AutoClose";

    engine::Ref<engine::UIText> txtMsg;
    engine::Ref<engine::UIText> txtTitle;
    engine::Ref<engine::Button> btnOk;
    engine::Ref<engine::UIText> txtOk;
    engine::Ref<engine::Button> btnCancel;
    engine::Ref<engine::UIText> txtCancel;
    BtnType btnType = BtnType::NONE;
    std::function<void()> okCallBack;      ///< may be empty
    std::function<void()> cancleCallBack;  ///< may be empty

    /// Closes the box if there is one, opens it on layer 9 with msg and the buttons of btnType;
    /// `duration` is not used (the automatic answer is SetAutoClose). The box, or nullptr.
    static MessageBoxDialog* ShowMessage(const std::string& msg, BtnType btnType, float duration = 0);

    /// Sets the message, an empty title and the buttons.
    void ShowMsg(const std::string& msg, BtnType type);
    void SetTitle(const std::string& title);
    void SetOkBtn(const std::string& str);
    void SetCancelBtn(const std::string& str);
    void SetOkCallBack(std::function<void()> callback) { okCallBack = std::move(callback); }
    void SetCancleCallBack(std::function<void()> callback) { cancleCallBack = std::move(callback); }
    /// Answers once, `duration` game seconds later, with the OK callback (defaultIsOk) or the
    /// cancel one; a second call replaces the pending answer. Closing the box cancels it.
    void SetAutoClose(float duration, bool defaultIsOk);
    /// The buttons' handlers: the callback, if set.
    void BtnOk_Click();
    void BtnCancel_Click();

    void OnDisable() override;  ///< the dialog's step; the pending automatic answer goes with the box
    void OnDestroy() override;  ///< the same on destruction

private:
    void SetBtn();
    bool _autoClosePending = false;
};

#pragma once
#include <cstddef>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "ui/framework/BaseDialog.h"

namespace engine {
class Transform;
class UIText;
}  // namespace engine

/// A short message on dialog layer 10 that slides up 100 units into place in 0.6 s and closes as
/// it arrives; a new message during the slide restarts it. Content fields "txtMsg", "moveRoot",
/// "toPos". Its layout keeps it on close (hidden), so that one toast serves every message.
class ToastDialog : public BaseFramework::UI::BaseDialog {
public:
    static void Register(engine::ComponentRegistry& registry);

    static constexpr float SLIDE_SECONDS = 0.6f;
    /// Bytes of message the toast has room for once made.
    static constexpr std::size_t MESSAGE_ROOM = 160;

    engine::Ref<engine::UIText> txtMsg;
    engine::Ref<engine::Transform> moveRoot;  ///< slides from toPos to local y 0
    engine::Vec3 toPos{0, -100, 0};           ///< the slide's start, in moveRoot's parent space

    static inline engine::Ref<ToastDialog> dialog;  ///< the toast once made

    /// Shows msg on the toast, making or reopening it; the toast, or nullptr.
    static ToastDialog* ShowToast(const std::string& msg);
    /// Restarts the slide with msg; the slide's end closes the toast.
    void Toast(const std::string& msg);
};

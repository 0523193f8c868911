#pragma once
#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "ui/framework/CallbackList.h"
#include "ui/framework/DialogStatus.h"

namespace engine {
class ComponentRegistry;
class UIImage;
class UIRect;
}  // namespace engine

namespace BaseFramework::UI {

/// The component at the root of every dialog layout: a status machine for opening and closing
/// (DialogStatus), per-showing callback lists, optional open and close animations and sounds,
/// and closing by the back key. Dialogs are made and tracked by DialogManager; hold one as a
/// Ref past the current call.
///
/// Content fields: "isDestroyOnClose", "isCloseByBack", "isUnloadPrefabOnClose",
/// "isPlayOpenSound", "isPlayCloseSound", "isPlayOpenAnimation", "isPlayCloseAnimation",
/// "openAniDuration", "closeAniDuration".
class Dialog : public engine::Behaviour {
public:
    using Callback = std::function<void()>;
    using DialogCallback = std::function<void(Dialog*)>;

    /// Registers the type and its content fields (derived dialogs Inherit<Dialog>() them).
    static void Register(engine::ComponentRegistry& registry);

    DialogStatus dialogStatus = DialogStatus::None;  ///< where the dialog is in its life
    bool isDestroyOnClose = true;        ///< closing destroys the object; else it is only deactivated
    bool isCloseByBack = false;          ///< the back key closes this dialog
    bool isUnloadPrefabOnClose = false;  ///< closing unloads the layout from the resource database
    bool isPlayOpenSound = true;         ///< the activation sequence calls PlayOpenSound()
    bool isPlayCloseSound = true;        ///< Close() calls PlayCloseSound()
    bool isPlayOpenAnimation = false;    ///< activation asks GetOpenAnimation() (only with a content panel)
    bool isPlayCloseAnimation = false;   ///< Close() asks GetCloseAnimation()
    float openAniDuration = 0.5f;        ///< seconds offered to an open animation
    float closeAniDuration = 0.25f;      ///< seconds offered to a close animation
    std::string dialogName;              ///< the name DialogManager tracks the dialog under
    engine::Ref<engine::UIRect> content;   ///< the child "Content", else "Fit/Content"; found at creation
    engine::Ref<engine::UIImage> bgImage;  ///< the image on the dialog's own object; found at creation

    // Engine hooks. A derived dialog that overrides one calls the Dialog version in it.
    void OnCreate() override;   ///< finds content and bgImage, goes to the top of its siblings; Init
    void OnEnable() override;   ///< the activation sequence: Opening, sound, animation, Opened
    void OnUpdate() override;   ///< the back key: OnBackClick() when isCloseByBack is set
    void OnDisable() override;  ///< Disable; the disable callbacks, then every per-showing list is emptied
    void OnDestroy() override;  ///< None; the destroy callbacks, then those lists are emptied

    /// What the back key does: Close().
    virtual void OnBackClick();
    /// Stores dialogName; returns the dialog.
    virtual Dialog* SetDialogName(std::string name);
    /// Sound hooks of the activation sequence and of Close(); nothing here.
    virtual void PlayOpenSound();
    virtual void PlayCloseSound();
    /// A running tween for the opening (or closing), or an idle handle for none; nothing here.
    /// The dialog sets the tween's completion callback itself.
    virtual engine::Tween GetOpenAnimation();
    virtual engine::Tween GetCloseAnimation();
    /// Activates the dialog's object unless IsOpened(); an inactive dialog runs its activation
    /// sequence, an active one is left as it is. Returns the dialog.
    virtual Dialog* Open();
    /// True while the open animation runs: status Opening and the object active.
    virtual bool IsOpened() const;
    /// Closes an Opened dialog (Closing, the close callbacks, sound, animation, DoClose);
    /// in any other status, or on a dialog being destroyed, does nothing.
    virtual void Close();

    /// Adds a callback for the moment the dialog has opened (cleared when it is deactivated).
    Dialog* OnOpen(Callback callback);
    Dialog* OnOpend(DialogCallback callback);
    /// Adds a callback for the moment the dialog starts closing (cleared when it is deactivated).
    Dialog* OnClose(Callback callback);
    Dialog* OnClose(DialogCallback callback);
    /// Adds a callback for the dialog's deactivation (cleared right after it runs).
    Dialog* OnDisabled(Callback callback);
    Dialog* OnDisabled(DialogCallback callback);
    /// Adds a callback for the dialog's destruction.
    Dialog* OnDestroyed(Callback callback);
    Dialog* OnDestroyed(DialogCallback callback);

    /// Steps of the sequences: start the animation (or go on at once), and end the close.
    void PlayOpenAnimation();
    void PlayCloseAnimation();
    /// Destroys the object (isDestroyOnClose, after this frame's updates) or deactivates it; Closed.
    void DoClose();

    /// True once this dialog will be destroyed: being destroyed, or closing with isDestroyOnClose.
    bool IsClosingForGood() const;

private:
    void FinishOpen();
    std::string Owner() const;

    engine::Tween _animation;  // the open or close animation running, if any

    CallbackList<Dialog*> _onDialogOpened, _onDialogClose, _onDialogDisable, _onDialogDestroy;
    CallbackList<> _onOpened, _onClose, _onDisable, _onDestroy;
};

}  // namespace BaseFramework::UI

#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "numbers/BigInt.h"
#include "ui/framework/BaseDialog.h"

/// The full-screen layer of floating gold texts, on dialog layer 0; opened by the battle module
/// when it is made. At most MAX_CHILDREN children at once; further gains show nothing.
class HudDialog : public BaseFramework::UI::BaseDialog {
public:
    static void Register(engine::ComponentRegistry& registry);

    static constexpr int MAX_CHILDREN = 36;

    static inline engine::Ref<HudDialog> Instance;  ///< the HUD dialog in use

    void OnCreate() override;  ///< the dialog's step; Instance
    void OnStart() override;   ///< Instance; the text pool

    /// One floating text "+num" over the world position as the main camera sees it.
    void ShowGoldHud(const BigInt& num, engine::Vec3 pos);
    /// `count` coins under `parent` fly one after another from the world position `from` to `to`,
    /// all landed within `seconds`.
    static void FlyCoins(engine::Transform* parent, engine::Vec3 from, engine::Vec3 to, int count, float seconds);
};

/// A host that places the floating gold texts in the world, facing the camera as it was when
/// the host started. The game does not use it.
class PlayerTextHud : public engine::Behaviour {
public:
    static void Register(engine::ComponentRegistry& registry);

    static inline engine::Ref<PlayerTextHud> Instance;
    engine::Quat cameraAngle;  ///< the main camera's rotation, taken before the first frame

    void OnStart() override;  ///< Instance, cameraAngle, the text pool
    /// One floating text "+num" at the world position.
    void ShowGoldHud(const BigInt& num, engine::Vec3 pos);
};

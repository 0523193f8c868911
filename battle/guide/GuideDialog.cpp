#include "battle/guide/GuideDialog.h"

#include <typeindex>

#include "battle/guide/GuideMask.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIRect.h"

void GuideDialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<GuideDialog>("GuideDialog")
        .Inherit<BaseFramework::UI::BaseDialog>()
        .Field("viewRoot", &GuideDialog::viewRoot)
        .Field("mask", &GuideDialog::mask);
}

void GuideDialog::FoucsOn(engine::Transform* tf, int type, bool isUI, float size) {
    GuideMask* m = mask.Get();
    if (!m) return;
    if (type == 7) {
        m->GetSceneObject()->SetActive(false);
        if (m->finger) m->finger->GetSceneObject()->SetActive(false);
        return;
    }
    m->GetSceneObject()->SetActive(true);
    m->SetMat(tf, type, isUI, size);
}

void RegisterGuideComponents(engine::ComponentRegistry& registry) {
    if (registry.Find(std::type_index(typeid(GuideDialog)))) return;
    GuideMask::Register(registry);
    GuideDialog::Register(registry);
}

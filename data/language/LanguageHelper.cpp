/*
 * Fills a text widget from the language table when its scene object is created. The table has to
 * be loaded by then, because the text is looked up once, in OnCreate, and later changes to key or
 * to the table are not followed here.
 */
#include "data/language/LanguageHelper.h"

#include "data/language/LocalizationManager.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/UIText.h"

void LanguageHelper::Register(engine::ComponentRegistry& registry) {
    registry.Add<LanguageHelper>("LanguageHelper").Field("key", &LanguageHelper::key);
}

void LanguageHelper::OnCreate() {
    auto* text = GetSceneObject()->GetComponent<engine::UIText>();
    if (!text) {
        engine::EngineLog::Error("[LanguageHelper] no text widget on '" + GetSceneObject()->GetName() + "' for key " +
                                 std::to_string(key));
        return;
    }
    // An unknown key yields an empty string, which replaces whatever text the layout had.
    text->SetText(LocalizationManager::Instance().Get(key));
    // The fitter would only follow at the next layout pass; the layout's size is wanted now.
    if (auto* fitter = GetSceneObject()->GetComponent<engine::ContentSizeFitter>()) fitter->Apply();
}

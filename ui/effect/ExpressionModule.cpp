/*
 * Maps an effect's class name to the folder of its prototype and shows named sequence-frame
 * effects from their shared pool registry. GetPool asks for the folder when it first sets up a
 * type's pool.
 */
#include "ui/effect/ExpressionModule.h"

#include "engine/scene/Transform.h"

std::string ExpressionModule::GetPrefabPath(std::string_view typeName) {
    static constexpr std::pair<std::string_view, const char*> PREFIXES[] = {
        {"Effect_IV_", INSTANT_VIRUS_PATH}, {"Effect_ID_", INSTANT_DICE_PATH}, {"Effect_P_", PLACE_PATH},
        {"Effect_BV_", BUFF_VIRUS_PATH},    {"Effect_BD_", BUFF_DICE_PATH},    {"Effect_BS_", BOSS_PATH},
        {"Effect_MR_", MORPH_PATH}};
    // The prefix may stand after a namespace: "ui::Effect_P_Line" gives PLACE_PATH. When a name
    // contains several prefixes, table order decides, not their position in the name.
    for (const auto& [prefix, path] : PREFIXES)
        if (typeName.find(prefix) != std::string_view::npos) return path;
    if (auto it = otherPrefabPathDic.find(typeName); it != otherPrefabPathDic.end()) return it->second;
    throw ArgumentError("[ExpressionManager] [" + std::string(typeName) + "] no path be specified");
}

SequenceFrameAnim* ExpressionModule::ShowSequenceFrameAnim(std::string_view vfxName, engine::Transform* parent) {
    auto* pool = BaseFramework::MonoPool<SequenceFrameAnim>::instance();
    pool->Init(vfxName, SEQUENCE_FRAME_ANIM_PATH);
    SequenceFrameAnim* effect = pool->Pop(vfxName);
    if (!effect) return nullptr;
    effect->GetTransform()->SetParent(parent, false);
    effect->GetSceneObject()->SetActive(true);
    return effect;
}

#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/pool/MonoPool.h"
#include "core/util/TypeName.h"
#include "ui/effect/ExpressionEffect.h"

namespace engine {
class Transform;
}

/// A required argument held a value the operation cannot use; what() says which and why.
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// Where the pooled UI effects' prototypes live, by a prefix in the effect's class name, and the
/// pools that lend them out. Main thread only.
class ExpressionModule {
public:
    static constexpr const char* INSTANT_VIRUS_PATH = "PoolPrototype/Expression/InstantEffect/Virus";
    static constexpr const char* INSTANT_DICE_PATH = "PoolPrototype/Expression/InstantEffect/Dice";
    static constexpr const char* PLACE_PATH = "PoolPrototype/Expression/PlaceEffect";
    static constexpr const char* BUFF_VIRUS_PATH = "PoolPrototype/Expression/BuffEffect/Virus";
    static constexpr const char* BUFF_DICE_PATH = "PoolPrototype/Expression/BuffEffect/Dice";
    static constexpr const char* BOSS_PATH = "PoolPrototype/Expression/Boss";
    static constexpr const char* MORPH_PATH = "PoolPrototype/Expression/Morph";
    static constexpr const char* SEQUENCE_FRAME_ANIM_PATH = "PoolPrototype/Expression/InstantEffect/SequenceFrameAnim";

    /// Class name → prototype folder, for names without a known prefix (empty unless filled).
    static inline std::map<std::string, std::string, std::less<>> otherPrefabPathDic;

    /// The folder of the first prefix the name contains anywhere ("Effect_IV_", "Effect_ID_",
    /// "Effect_P_", "Effect_BV_", "Effect_BD_", "Effect_BS_", "Effect_MR_", in that order), else
    /// the map's entry; else throws ArgumentError "[ExpressionManager] [name] no path be specified".
    static std::string GetPrefabPath(std::string_view typeName);

    /// T's pool registry, its pool named after T's full class name set up on first use.
    template <typename T>
    static BaseFramework::MonoPool<T>* GetPool() {
        auto* pool = BaseFramework::MonoPool<T>::instance();
        std::string name = BaseFramework::FullTypeName<T>();
        if (!pool->IsInited(name)) pool->Init(name, GetPrefabPath(name));
        return pool;
    }
    /// An effect from T's pool (inactive; the caller shows it).
    template <typename T>
    static T* PopEffect() {
        return GetPool<T>()->Pop();
    }
    /// Makes `count` effects of T ready.
    template <typename T>
    static void PrepareEffect(int count) {
        GetPool<T>()->Prepare(count);
    }
    /// The sequence-frame effect named `vfxName` from its pool (set up once from
    /// SEQUENCE_FRAME_ANIM_PATH), parented (local placement kept) and active.
    static SequenceFrameAnim* ShowSequenceFrameAnim(std::string_view vfxName, engine::Transform* parent);
};

#pragma once
#include "core/singleton/Singleton.h"

/// The level module: a plain singleton that holds nothing and does nothing yet.
class GameLvModule final : public BaseFramework::Singleton<GameLvModule> {
    friend class BaseFramework::Singleton<GameLvModule>;
    GameLvModule() = default;
};

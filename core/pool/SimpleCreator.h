#pragma once
#include <functional>
#include <type_traits>
#include <utility>

#include "core/pool/IPool.h"

namespace BaseFramework {

/// Makes items with a given function, or with T's parameterless constructor.
template <typename T>
class SimpleCreator final : public ICreator<T> {
public:
    SimpleCreator() {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) _createFunc = [] { return new T(); };
    }
    explicit SimpleCreator(std::function<T*()> createFunc) : _createFunc(std::move(createFunc)) {}
    T* Create() override { return _createFunc ? _createFunc() : nullptr; }

private:
    std::function<T*()> _createFunc;
};

}  // namespace BaseFramework

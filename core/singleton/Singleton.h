#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include "core/singleton/ISingleton.h"

namespace BaseFramework {

/// A plain lazily created singleton: `T::instance()` makes it on first access and runs OnInit()
/// once, after it is registered.
template <typename T>
class Singleton : public ISingleton {
public:
    /// The registered instance, made on first access; nullptr while another creation is under way.
    static T* instance() {
        if (_instance) return _instance;
        if (_lock.exchange(1) == 1) return _instance;
        try {
            if (!_instance) {
                _owned.reset(new T());
                _instance = _owned.get();
                _instance->OnInit();
            }
        } catch (...) {
            _lock.exchange(0);
            throw;
        }
        _lock.exchange(0);
        return _instance;
    }

    /// Unregisters this object if it is the registered instance; nothing else.
    void Dispose() override {
        if (_instance != this) return;
        _instance = nullptr;
        // Kept alive until exit: callers may still be inside the object's own operations.
        Graveyard().push_back(std::move(_owned));
    }
    void OnInit() override {}

protected:
    Singleton() = default;

private:
    static std::vector<std::unique_ptr<T>>& Graveyard() {
        static std::vector<std::unique_ptr<T>> graveyard;
        return graveyard;
    }
    static inline T* _instance = nullptr;
    static inline std::unique_ptr<T> _owned;
    static inline std::atomic<int> _lock{0};
};

}  // namespace BaseFramework

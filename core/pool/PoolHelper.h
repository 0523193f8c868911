#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "core/pool/MonoPool.h"
#include "core/pool/SimplePool.h"

namespace BaseFramework {

/// The facade through which game code reaches both pool families. Without a name, a scene pool
/// is the one named after T's full type name.
class PoolHelper {
public:
    template <typename T>
    static T* PopSimple() {
        return SimplePool<T>::instance()->Init()->Pop();
    }
    /// The first creator given to a pool stays.
    template <typename T>
    static T* PopSimple(std::function<T*()> createFunc) {
        return SimplePool<T>::instance()->Init(std::move(createFunc))->Pop();
    }
    template <typename T>
    static SimplePool<T>* PrepareSimple(int count) {
        SimplePool<T>* pool = SimplePool<T>::instance();
        pool->Prepare(count);
        return pool;
    }
    template <typename T>
    static std::vector<T*> GetShowingItemsSimple() {
        return SimplePool<T>::instance()->GetShowingItems();
    }

    template <typename T>
    static MonoPool<T>* InitPool(std::string_view path) {
        return MonoPool<T>::instance()->Init(path);
    }
    /// Loads "path/name" once; later calls with the same name do nothing.
    template <typename T>
    static MonoPool<T>* InitPool(std::string_view name, std::string_view path) {
        return MonoPool<T>::instance()->Init(name, path);
    }
    template <typename T>
    static MonoPool<T>* InitPool(T* prototype) {
        return MonoPool<T>::instance()->Init(prototype);
    }
    template <typename T>
    static MonoPool<T>* Prepare(int count) {
        return MonoPool<T>::instance()->Prepare(count);
    }
    template <typename T>
    static MonoPool<T>* Prepare(std::string_view name, int count) {
        return MonoPool<T>::instance()->Prepare(name, count);
    }
    template <typename T>
    static T* Pop() {
        return MonoPool<T>::instance()->Pop();
    }
    template <typename T>
    static T* Pop(std::string_view name) {
        return MonoPool<T>::instance()->Pop(name);
    }
    template <typename T>
    static std::vector<T*> GetShowingItems() {
        return MonoPool<T>::instance()->GetShowingItems();
    }
    template <typename T>
    static std::vector<T*> GetShowingItems(std::string_view name) {
        return MonoPool<T>::instance()->GetShowingItems(name);
    }
};

}  // namespace BaseFramework

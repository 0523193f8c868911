#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/log/Log.h"
#include "core/pool/Errors.h"
#include "core/pool/IPool.h"
#include "core/pool/IRecycleable.h"
#include "core/pool/PoolStorage.h"
#include "core/pool/SimpleCreator.h"
#include "core/util/TypeName.h"

namespace BaseFramework {

/// The generic pool: recycled items wait in a first-in first-out cache and are reused oldest
/// first; the items that are out are listed until they come back. Main thread only.
/// Plain items made by the pool's creator stay allocated for the life of the process (an item
/// that is out may still be in use when DestoryAllObject runs); scene items belong to the engine.
template <typename T>
class Pool : public IPool<T> {
public:
    using CreateFunc = std::function<T*()>;

    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    /// Takes an item back: false if it is absent or already recycled.
    bool Push(T* item) override {
        if (!item || item->isRecycled()) return false;
        item->isRecycled(true);
        item->OnRecycle();
        OnItemRecycle(item);
        Slot slot(item);
        _cache.push(slot);
        _onShowSet.Erase(slot);
        return true;
    }
    /// Sets the creator on first call only; later creators are ignored.
    virtual Pool* Init(CreateFunc createFunc) {
        if (!_creator) _creator = std::make_unique<SimpleCreator<T>>(std::move(createFunc));
        return this;
    }
    /// The oldest usable cached item, or a new one from the creator.
    T* Pop() override {
        if (!_creator) Init();
        T* item = PopFromCache();
        if (!IsItemNotNull(item)) {
            item = _creator->Create();
            if (!item) throw NullReferenceError("[Pool<" + FullTypeName<T>() + ">] the creator made no item");
            if constexpr (!std::is_base_of_v<engine::Object, T>) _made.push_back(item);
            // The cache grows as the pool makes items, not as they come back in play: taking back
            // every item made allocates nothing.
            _cache.Reserve(++_createdCount);
        }
        item->OnShow();
        item->isRecycled(false);
        OnItemShow(item);
        _onShowSet.Insert(Slot(item));
        return item;
    }
    /// Dequeues cached entries until a present one comes; absent ones are dropped with a warning.
    virtual T* PopFromCache() {
        while (!_cache.empty()) {
            T* item = _cache.front().Get();
            _cache.pop();
            if (item) return item;
            WarnAbsentEntry();
        }
        return nullptr;
    }
    virtual bool IsItemNotNull(T* t) { return t != nullptr; }
    virtual void OnItemShow(T* /*item*/) {}
    virtual void OnItemRecycle(T* /*item*/) {}
    /// Destroys every cached item, then every item that is out; the pool stays usable.
    void DestoryAllObject() override {
        _cache.ForEach([](const Slot& s) {
            if (T* t = s.Get()) t->Destroy();
        });
        _cache.clear();
        std::vector<T*> showing = GetShowingItems();
        _onShowSet.clear();
        for (T* t : showing) t->Destroy();
    }

    /// Sets a creator that uses T's parameterless constructor, unless one is set.
    Pool* Init() {
        if (!_creator) _creator = std::make_unique<SimpleCreator<T>>();
        return this;
    }
    /// Makes `count` items ready ahead of need: pops them all, then returns each to its pool.
    Pool* Prepare(int count) {
        std::vector<T*> list;
        list.reserve(count > 0 ? static_cast<size_t>(count) : 0);
        for (int i = 0; i < count; ++i) list.push_back(Pop());
        for (T* item : list) item->ReturnToPool();
        return this;
    }
    /// A new list of the items that are out (ones the engine has freed meanwhile are left out).
    std::vector<T*> GetShowingItems() const {
        std::vector<T*> out;
        out.reserve(_onShowSet.size());
        _onShowSet.ForEach([&out](const Slot& s) {
            if (T* t = s.Get()) out.push_back(t);
        });
        return out;
    }

    size_t CachedCount() const { return _cache.size(); }       ///< entries waiting in the cache
    size_t ShowingCount() const { return _onShowSet.size(); }  ///< entries listed as out

protected:
    using Slot = detail::PoolSlot<T>;

    void WarnAbsentEntry() const {
        Log::W("Pool<" + FullTypeName<T>() + ">", "{0} pool have unusefulness data!", ShortTypeName<T>());
    }

    std::unique_ptr<ICreator<T>> _creator;
    detail::RingQueue<Slot> _cache;
    size_t _createdCount = 0;  // items the creator made
    detail::IdentitySet<Slot> _onShowSet;

private:
    std::vector<T*> _made;  // plain items this pool made; never freed (see the class comment)
};

}  // namespace BaseFramework

#pragma once

namespace BaseFramework {

/// A pool of items of type T (T implements IRecycleable); items are lent out, never freed on return.
template <typename T>
class IPool {
public:
    virtual ~IPool() = default;
    virtual T* Pop() = 0;                 ///< a reused or new item, now out
    virtual bool Push(T* item) = 0;       ///< takes an item back; false if absent or already in
    virtual void DestoryAllObject() = 0;  ///< destroys cached and out items; the pool stays usable
};

/// Makes a new item for a pool whose cache has none to give.
template <typename T>
class ICreator {
public:
    virtual ~ICreator() = default;
    virtual T* Create() = 0;
};

}  // namespace BaseFramework

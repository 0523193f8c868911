#pragma once
#include "core/pool/MonoRecycleItem.h"
#include "core/task/CoroutineTaskExtension.h"

namespace BaseFramework {

/// A pooled effect that sends itself back to its pool `showTime` game seconds after each time
/// its object is activated. Subclasses register `showTime` with RegisterFields.
template <typename T>
class EffectMonoRecycleItem : public MonoRecycleItem<T> {
public:
    float showTime = 0;  ///< content "showTime": seconds on screen per appearance

    void OnEnable() override {
        CoroutineTaskExtension::Delay(this, showTime)->Do([this] { this->ReturnToPool(); })->Execute();
    }

    /// Adds the "showTime" field to a subclass's registration.
    template <typename Builder>
    static Builder& RegisterFields(Builder& builder) {
        return builder.Field("showTime", &EffectMonoRecycleItem::showTime);
    }
};

}  // namespace BaseFramework

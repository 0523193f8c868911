#pragma once
#include <string>

namespace BaseFramework {

/// A display name for a configurable field, for tools that show fields to designers.
struct LabelAttribute {
    std::string name;
    explicit LabelAttribute(std::string displayName) : name(std::move(displayName)) {}
    const std::string& Name() const { return name; }
};

}  // namespace BaseFramework

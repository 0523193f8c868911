#pragma once
#include <string>
#include <typeinfo>

namespace BaseFramework {

/// A type's full name with namespaces joined by points ("BaseFramework.MonoPoolRoot").
std::string FullTypeName(const std::type_info& type);
/// The type's own name without namespaces ("MonoPoolRoot").
std::string ShortTypeName(const std::type_info& type);

template <typename T>
const std::string& FullTypeName() {
    static const std::string name = FullTypeName(typeid(T));
    return name;
}
template <typename T>
const std::string& ShortTypeName() {
    static const std::string name = ShortTypeName(typeid(T));
    return name;
}

}  // namespace BaseFramework

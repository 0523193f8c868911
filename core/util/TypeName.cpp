/*
 * Turns a runtime type's mangled name into readable text with points for "::", and cuts the short
 * name from that full form.
 */
#include "core/util/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace BaseFramework {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    // When demangling fails, the raw mangled name stands in.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    // Only the outermost name: a template argument may hold points of its own.
    size_t angle = full.find('<');
    // For "a.B<c.D>" the search runs backwards from index 3, finds the point at 1 and leaves
    // "B<c.D>".
    size_t dot = full.rfind('.', angle == std::string::npos ? std::string::npos : angle);
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace BaseFramework

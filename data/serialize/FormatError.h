#pragma once
#include <stdexcept>
#include <string>

namespace BaseFramework {

/// Thrown when a text is not valid Base64 or bytes are not one readable object graph.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace BaseFramework

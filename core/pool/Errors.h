#pragma once
#include <stdexcept>
#include <string>

namespace BaseFramework {

/// A required argument was empty or absent; paramName() is the text that names it.
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(std::string paramName)
        : std::invalid_argument("Value cannot be null: " + paramName), _paramName(std::move(paramName)) {}
    /// The parameter's name, or the descriptive text given in its place.
    const std::string& paramName() const { return _paramName; }

private:
    std::string _paramName;
};

/// An operation needed an object that is not there (an uninitialised pool); what() is the text.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace BaseFramework

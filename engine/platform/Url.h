#pragma once
#include <functional>
#include <string>

namespace engine {

/// Hands an address (a web page, a "mailto:" link) to the desktop's default program for it.
class Url {
public:
    /// True when the desktop accepted it.
    static bool Open(const std::string& url);
    /// Replaces the desktop (tests); an empty function restores it.
    static void SetOpener(std::function<bool(const std::string&)> opener);
};

}  // namespace engine

/*
 * Sends an address to the installed opener if there is one, whose answer is final, and otherwise
 * to SDL. Open and SetOpener share the opener through one function-local static.
 */
#include "engine/platform/Url.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}
}  // namespace

bool Url::Open(const std::string& url) {
    if (Opener()) return Opener()(url);
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    EngineLog::Warning(std::string("[Url] the desktop could not open the address: ") + SDL_GetError());
    return false;
}

void Url::SetOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

}  // namespace engine

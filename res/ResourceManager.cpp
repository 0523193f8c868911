#include "res/ResourceManager.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"

namespace BaseFramework {

engine::Resources* ResourceManager::Database() {
    // The loaders of every asset kind the framework asks for; each registers once per process.
    static const bool registered = [] {
        engine::RegisterSpriteLoaders();  // with textures and materials
        engine::RegisterAudioLoaders();
        return true;
    }();
    (void)registered;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) {
        engine::EngineLog::Error("[ResourceManager] no world is current: there is no resource database to load from");
        return nullptr;
    }
    return &world->GetResources();
}

void ResourceManager::ReportLoadFailure(std::string_view path, const std::exception& e) {
    engine::EngineLog::Error("[ResourceManager] cannot load '" + std::string(path) + "': " + e.what());
}

std::vector<engine::TextureAsset*> ResourceManager::LoadAllTextures(std::string_view path) {
    std::vector<engine::TextureAsset*> found;
    engine::Resources* resources = Database();
    if (!resources || !engine::Resources::IsSafePath(path)) return found;
    if (auto* single = LoadAsset<engine::TextureAsset>(path)) found.push_back(single);

    // A folder: list it here, but load every file through the database, which checks each
    // resolved file against the content root (so a link cannot lead out of it).
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path& root = resources->GetRoot();
    fs::path folder = fs::weakly_canonical(root / fs::path(std::string(path)), ec);
    if (ec || !fs::is_directory(folder, ec)) return found;
    auto rel = folder.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") return found;
    std::vector<std::string> paths;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string ext = it->path().extension().string();
        if (ext != ".png" && ext != ".jpg") continue;
        fs::path inside = it->path().lexically_relative(root);
        inside.replace_extension();
        paths.push_back(inside.generic_string());
    }
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());  // a.png beside a.jpg
    for (const std::string& p : paths)
        if (auto* texture = LoadAsset<engine::TextureAsset>(p)) found.push_back(texture);
    return found;
}

}  // namespace BaseFramework

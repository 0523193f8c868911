// Builds the encrypted asset bundles of a content folder.
//   bundle_builder --in <content folder> --out <streaming-assets folder> --key-file <file>
// The content folder holds "bundles.json":
//   {"bundles": [{"name": "ui", "folder": "ui", "dependencies": ["common"]}, ...]}
// Every file under a bundle's folder goes into that bundle under its path relative to the
// folder. Each bundle is written, encrypted whole, to <out>/<name>; the manifest bundle
// "StreamingAssets" (asset "assetbundlemanifest") lists every bundle with its dependencies.
// The byte layout is in README.md beside this file.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/crypto/AesEcb.h"
#include "engine/resources/BundleArchive.h"

namespace fs = std::filesystem;

namespace {

// ReadPlans refuses this as a content bundle's name, because the manifest is written last under it
// and would replace that bundle's file.
constexpr const char* MANIFEST_BUNDLE = "StreamingAssets";
constexpr const char* MANIFEST_FILE = "assetbundlemanifest.manifest";

// One checked entry of the list. The folder is already joined to the content root and known to
// exist; the dependencies are names and keep the order of the JSON.
struct BundlePlan {
    std::string name;
    fs::path folder;
    std::vector<std::string> dependencies;
};

// Ends the process with status 1. Callers rely on it not returning: they use the value they have
// just tested without an else branch.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "bundle_builder: %s\n", message.c_str());
    std::exit(1);
}

// Reads in binary mode, so no byte is translated; the key's length check in main depends on that.
// An empty file gives an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail("cannot read " + file.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Returns the plans in list order, after checking the whole list. main calls it before the first
// write, so a bad list stops the run with the output folder untouched.
std::vector<BundlePlan> ReadPlans(const fs::path& content) {
    fs::path listFile = content / "bundles.json";
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // test reports together with a wrong shape.
    nlohmann::json json = nlohmann::json::parse(ReadAll(listFile), nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("bundles") || !json["bundles"].is_array())
        Fail(listFile.string() + ": expected {\"bundles\": [...]}");
    std::vector<BundlePlan> plans;
    std::set<std::string> names;
    for (const auto& b : json["bundles"]) {
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) Fail(listFile.string() + ": a bundle without a name");
        BundlePlan plan;
        plan.name = b["name"].get<std::string>();
        if (!engine::BundleArchive::IsSafeName(plan.name) || plan.name == MANIFEST_BUNDLE)
            Fail(listFile.string() + ": '" + plan.name + "' cannot be a bundle name");
        if (!names.insert(plan.name).second) Fail(listFile.string() + ": a second bundle named '" + plan.name + "'");
        // The folder defaults to the bundle's name: {"name": "ui"} alone reads content/ui.
        std::string folder = b.value("folder", plan.name);
        if (!engine::BundleArchive::IsSafeName(folder)) Fail(listFile.string() + ": '" + folder + "' is not a folder inside the content");
        plan.folder = content / folder;
        if (!fs::is_directory(plan.folder)) Fail(listFile.string() + ": no folder " + plan.folder.string());
        for (const auto& d : b.value("dependencies", nlohmann::json::array())) {
            if (!d.is_string()) Fail(listFile.string() + ": " + plan.name + ": a dependency that is not a name");
            plan.dependencies.push_back(d.get<std::string>());
        }
        plans.push_back(std::move(plan));
    }
    // Every dependency must be built here, and none may lead back to its bundle.
    std::map<std::string, const BundlePlan*> byName;
    // These pointers into plans hold because nothing is added to the vector from here on.
    for (const auto& s : plans) byName[s.name] = &s;
    // This has to run before the walk below, which dereferences byName[d]; for an unknown name
    // that lookup would insert a null pointer.
    for (const auto& s : plans)
        for (const auto& d : s.dependencies)
            if (!byName.contains(d)) Fail(listFile.string() + ": " + s.name + " depends on the unknown bundle '" + d + "'");
    std::map<std::string, int> state;  // 1 visiting, 2 done
    // Depth-first walk. Meeting a bundle still marked 1 means the path has come back to it: with a
    // needing b and b needing a, visiting a marks both 1, then b finds a and fails. Marking before
    // the loop also catches a bundle that names itself.
    std::function<void(const BundlePlan&)> visit = [&](const BundlePlan& s) {
        state[s.name] = 1;
        for (const auto& d : s.dependencies) {
            if (state[d] == 1) Fail(listFile.string() + ": the dependencies of '" + s.name + "' lead back to it");
            if (state[d] == 0) visit(*byName[d]);
        }
        state[s.name] = 2;
    };
    for (const auto& s : plans)
        if (state[s.name] == 0) visit(s);
    return plans;
}

engine::BundleArchive Collect(const BundlePlan& plan) {
    engine::BundleArchive archive;
    archive.name = plan.name;
    archive.dependencies = plan.dependencies;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(plan.folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // the same bytes on every build
    for (const fs::path& file : files) {
        // Forward slashes on each platform, so an asset keeps the same path wherever the bundle is
        // built.
        std::string path = fs::relative(file, plan.folder).generic_string();
        if (!engine::BundleArchive::IsSafeName(path)) Fail(file.string() + ": not a usable content path");
        archive.files.emplace_back(path, ReadAll(file));
    }
    return archive;
}

// Writes to a neighbouring ".part" file and renames it at the end, so the final name never holds a
// half-written bundle. The inner scope closes the stream before the rename.
void WriteEncrypted(const fs::path& out, const std::string& name, const std::string& plain, const std::string& key) {
    std::string error;
    auto cipher = engine::AesEcb::Encrypt(plain, key, error);
    if (!cipher) Fail(name + ": " + error);
    fs::path file = out / name;
    fs::create_directories(file.parent_path());
    fs::path temp = file;
    temp += ".part";
    {
        std::ofstream o(temp, std::ios::binary | std::ios::trunc);
        o.write(cipher->data(), static_cast<std::streamsize>(cipher->size()));
        if (!o) Fail("cannot write " + temp.string());
    }
    fs::rename(temp, file);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path in, out, keyFile;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--in") in = argv[i + 1];
        else if (flag == "--out") out = argv[i + 1];
        else if (flag == "--key-file") keyFile = argv[i + 1];
        else Fail("unknown flag " + flag);
    }
    if (in.empty() || out.empty() || keyFile.empty()) Fail("usage: bundle_builder --in DIR --out DIR --key-file FILE");
    std::string key = ReadAll(keyFile);
    // The file must hold the raw 32 bytes and nothing else; a newline at the end makes 33 and is
    // refused.
    if (key.size() != 32) Fail("the key in " + keyFile.string() + " is " + std::to_string(key.size()) + " bytes, not 32");

    std::vector<BundlePlan> plans = ReadPlans(in);
    nlohmann::json manifest = {{"bundles", nlohmann::json::array()}};
    for (const BundlePlan& plan : plans) {
        WriteEncrypted(out, plan.name, Collect(plan).Write(), key);
        manifest["bundles"].push_back({{"name", plan.name}, {"dependencies", plan.dependencies}});
    }
    engine::BundleArchive manifestBundle;
    manifestBundle.name = MANIFEST_BUNDLE;
    manifestBundle.files.emplace_back(MANIFEST_FILE, manifest.dump(1));
    WriteEncrypted(out, MANIFEST_BUNDLE, manifestBundle.Write(), key);
    return 0;
}

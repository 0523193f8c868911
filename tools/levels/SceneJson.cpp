/*
 * Builds scene objects as JSON values: Object lays out the name, transform and component list,
 * Mesh makes a renderer, Prop joins the two, and AddChild nests the result. No state is shared
 * between calls.
 */
#include "tools/levels/SceneJson.h"

#include <cmath>

namespace levels {

Json Arr(V3 v) { return Json::array({std::round(v.x * 1000) / 1000, std::round(v.y * 1000) / 1000, std::round(v.z * 1000) / 1000}); }

Json Object(const std::string& name, V3 pos, V3 rot, V3 scale) {
    Json o;
    o["name"] = name;
    Json t = Json::object();
    if (pos.x != 0 || pos.y != 0 || pos.z != 0) t["position"] = Arr(pos);
    if (rot.x != 0 || rot.y != 0 || rot.z != 0) t["rotation"] = Arr(rot);
    if (scale.x != 1 || scale.y != 1 || scale.z != 1) t["scale"] = Arr(scale);
    if (!t.empty()) o["transform"] = t;
    o["components"] = Json::array();
    return o;
}

Json Mesh(const char* mesh, const std::string& color, bool shadows) {
    Json m{{"type", "MeshRenderer"}, {"mesh", mesh}, {"color", color}};
    if (!shadows) m["castShadows"] = false;
    return m;
}

// On a parent without children yet, the lookup creates a null that push_back turns into an array.
void AddChild(Json& parent, Json child) { parent["children"].push_back(std::move(child)); }

Json Prop(const std::string& name, const char* mesh, V3 pos, V3 scale, const std::string& color, V3 rot) {
    Json o = Object(name, pos, rot, scale);
    o["components"].push_back(Mesh(mesh, color));
    return o;
}

Json Glowing(Json prop) {
    // Index 0 is the mesh that Prop pushed, so the component must already exist.
    prop["components"][0]["material"] = {{"shader", "Unlit"}};
    prop["components"][0]["castShadows"] = false;
    return prop;
}

}  // namespace levels

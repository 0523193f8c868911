#pragma once
#include <string>

#include "tools/levels/Kit.h"

// The scene objects of the content files, as JSON: objects with their transforms and the mesh
// props that the buildings, the scenery and the prototypes are made of.
namespace levels {

/// [x, y, z] rounded to thousandths, so that the files stay short and the same from run to run.
Json Arr(V3 v);
/// A scene object named `name` with no components; the transform lists only what differs from
/// the identity.
Json Object(const std::string& name, V3 pos = {}, V3 rot = {}, V3 scale = {1, 1, 1});
/// A mesh renderer of the primitive `mesh` in `color` ("#RRGGBB").
Json Mesh(const char* mesh, const std::string& color, bool shadows = true);
/// Appends `child` to `parent`'s children.
void AddChild(Json& parent, Json child);
/// An object with one coloured mesh.
Json Prop(const std::string& name, const char* mesh, V3 pos, V3 scale, const std::string& color, V3 rot = {});
/// `prop` (made by Prop) unlit and casting no shadow: lava and lamps light themselves.
Json Glowing(Json prop);

}  // namespace levels

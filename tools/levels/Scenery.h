#pragma once
#include <string>

#include "engine/render/Image.h"
#include "tools/levels/Kit.h"

// What a level scene shows around its building: the ground with its picture, the path, trees,
// rocks and each map's own props.
namespace levels {

/// The content path of map `mapID`'s ground picture (the resources add the file's extension).
std::string GroundPicturePath(int mapID);
/// The ground's colour over the whole plane, for map `mapID`.
engine::Image GroundPicture(int mapID, const Palette& pal);
/// The scene's "Ground": the plane under its picture, tagged "Ground" for the fragments that
/// land on it, with its collider.
Json Ground(int mapID);
/// The scene's "Scenery" around location `locationID`'s building; `bridge` adds the river the
/// bridge fort spans.
Json Scenery(int locationID, int mapID, const Palette& pal, bool bridge);

}  // namespace levels

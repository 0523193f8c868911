#pragma once

namespace engine {

class SceneObject;
class World;

/// Clones a tree of scene objects with its registered components, field by field, and points
/// references inside the tree at the clone. The clone is built inactive-silent: the caller
/// activates it. Its working lists are kept between calls, so warm clones allocate nothing.
class ObjectCloner {
public:
    /// A root-level clone of `original`, not yet activated.
    static SceneObject* Clone(World& world, const SceneObject& original);
};

}  // namespace engine

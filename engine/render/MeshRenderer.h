#pragma once
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class ComponentRegistry;

/// Draws a mesh (a built-in primitive or one made in code) with a material at its object.
class MeshRenderer final : public Behaviour {
public:
    static void Register(ComponentRegistry& registry);

    /// The mesh drawn; content "mesh" names a primitive ("Box", "Sphere", "Cylinder", "Capsule",
    /// "Plane", "Quad").
    std::shared_ptr<Mesh> mesh = Mesh::Primitive(PrimitiveType::Box);
    /// Content "material": a material path or an object; nullptr draws a white lit surface.
    std::shared_ptr<Material> material;
    Color color = Color::White();   ///< content "color": multiplies the material's colour, per renderer
    bool castShadows = true;        ///< content "castShadows"
    /// Content "shadowGround": this is the flat ground that planar shadows fall on (its top).
    bool shadowGround = false;

    void SetPrimitive(PrimitiveType type) { mesh = Mesh::Primitive(type); }
    /// This renderer's own copy of its material, made on first call (changes affect only it).
    Material& GetInstanceMaterial();

private:
    bool _ownsMaterial = false;
};

}  // namespace engine

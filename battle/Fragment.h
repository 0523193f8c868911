#pragma once
#include <cstdint>

#include "engine/math/Math.h"
#include "numbers/BigInt.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class Rigidbody;
struct Contact;
}  // namespace engine

/// A fragment of a building, attached at the first touch of a bomb or a wipe.
class Fragment final : public engine::Behaviour {
public:
    static void Register(engine::ComponentRegistry& registry);

    bool isSeparate = false;                  ///< it has left the building
    bool isMove = false;                      ///< falling: pays at its next qualifying contact
    engine::Ref<engine::Rigidbody> rdBody;    ///< added at separation
    engine::Ref<engine::Collider> col;        ///< its own collider, taken at separation
    BigInt HP;                                ///< hit points left
    std::int32_t partID = 0;                  ///< index of its part
    std::int32_t index = 0;                   ///< index within its part
    BigInt price;                             ///< gold paid when it lands

    /// Part and index from the object's name ("part_index"); mode 0: the location's full hit
    /// points, mode 2: hit points left unset (about to be wiped). Price from the location.
    void InitData(int state);
    /// Absorbs what it can of atkPower (reduced, may go negative); breaks when it runs out.
    void Hurt(BigInt& atkPower);
    /// Leaves the building with a jump up and back; pays when it lands after 0.4 s.
    void Separate();
    /// Leaves the building and just drops (a wiped part).
    void Separate2();
    /// Writes HP under the fragment's entry.
    void UpdateSerialData();
    /// Landing on an attached fragment or the ground pays the price once and raises a puff of
    /// dust ("DustGo") where it touched.
    void OnContactBegin(const engine::Contact& contact) override;

    /// Part and index parsed from "part_index"; throws std::invalid_argument otherwise.
    static void ParseName(const std::string& name, std::int32_t& part, std::int32_t& idx);

    static constexpr const char* DUST_EFFECT = "DustGo";  ///< the landing effect in "PoolPrototype/Effect"
    static constexpr const char* DUST_PROTOTYPE = "PoolPrototype/Effect/DustGo";  ///< its prototype's path

private:
    void Detach(bool solidAtOnce);
    static void ShowDust(engine::Vec3 point);
};

#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Before main, so that every Bullet object of the program comes from the same allocator.
[[maybe_unused]] const bool g_bulletHeap = (UseBlockPoolForBullet(), true);

// Broadphase groups. Statics and kinematics never pair with each other (a building of resting
// fragments costs nothing); everything pairs with moving bodies and with triggers, so that a
// kinematic or static trigger entering static colliders is seen.
constexpr int GROUP_STATIC = 1;
constexpr int GROUP_KINEMATIC = 2;
constexpr int GROUP_DYNAMIC = 4;
constexpr int GROUP_TRIGGER = 8;
constexpr int GROUP_ALL = 15;

// Bullet pairs two objects when each one's group is in the other's mask. Static against kinematic
// fails, as 1 & 12 is 0; static against a trigger passes, as 1 & 15 and 8 & 12 are both nonzero.
int MaskOf(int group) {
    if (group == 0) return 0;  // a body without shapes pairs with nothing
    return group == GROUP_STATIC || group == GROUP_KINEMATIC ? (GROUP_DYNAMIC | GROUP_TRIGGER) : GROUP_ALL;
}

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float Axis(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
// Unity-style drag per second as Bullet's damping fraction: (1 - d)^dt = exp(-drag * dt).
float Damping(float drag) { return drag > 0 ? 1.0f - std::exp(-drag) : 0.0f; }

// What a leaf shape is made of: shapes of equal keys are alike, so a spare one can stand in.
struct ShapeKey {
    enum Kind { EMPTY, BOX, SPHERE, CAPSULE_X, CAPSULE_Y, CAPSULE_Z, COMPOUND } kind = EMPTY;
    Vec3 size;  // a box's half extents; a sphere's radius; a capsule's radius and cylinder
    bool operator==(const ShapeKey&) const = default;
};

ShapeKey KeyOf(const Collider& c, Vec3 lossyScale) {
    constexpr float MIN_EXTENT = 1e-4f;
    const Vec3 s = Abs(lossyScale);
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        const Vec3 half = Abs(Vec3::Scale(box->size, s)) * 0.5f;
        return {ShapeKey::BOX, {std::max(half.x, MIN_EXTENT), std::max(half.y, MIN_EXTENT), std::max(half.z, MIN_EXTENT)}};
    }
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c))
        return {ShapeKey::SPHERE, {std::max(MIN_EXTENT, std::fabs(sphere->radius) * std::max({s.x, s.y, s.z})), 0, 0}};
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        const int axis = std::clamp(capsule->direction, 0, 2);
        const float radial = std::max(Axis(s, (axis + 1) % 3), Axis(s, (axis + 2) % 3));
        const float radius = std::max(MIN_EXTENT, std::fabs(capsule->radius) * radial);
        const float cylinder = std::max(0.0f, std::fabs(capsule->height) * Axis(s, axis) - 2 * radius);
        return {axis == 0 ? ShapeKey::CAPSULE_X : axis == 2 ? ShapeKey::CAPSULE_Z : ShapeKey::CAPSULE_Y, {radius, cylinder, 0}};
    }
    return {};
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& key) {
    const Vec3 v = key.size;
    switch (key.kind) {
        case ShapeKey::BOX: {
            auto shape = std::make_unique<btBoxShape>(ToBt(v));
            // The margin lies inside the box; a thin box needs a thinner one.
            shape->setMargin(std::min(0.04f, 0.25f * std::min({v.x, v.y, v.z})));
            return shape;
        }
        case ShapeKey::SPHERE: return std::make_unique<btSphereShape>(v.x);
        case ShapeKey::CAPSULE_X: return std::make_unique<btCapsuleShapeX>(v.x, v.y);
        case ShapeKey::CAPSULE_Y: return std::make_unique<btCapsuleShape>(v.x, v.y);
        case ShapeKey::CAPSULE_Z: return std::make_unique<btCapsuleShapeZ>(v.x, v.y);
        case ShapeKey::EMPTY:
        case ShapeKey::COMPOUND: break;
    }
    return std::make_unique<btEmptyShape>();
}

// Bullet's objects and leaf shapes of records that went are kept for the next ones, up to this
// many of each: a battle makes and drops bodies for its fragments all the time.
constexpr size_t MAX_SPARES = 512;

// Guards placement, and the query callbacks ask it again, so a collider that stopped qualifying
// after it was placed is not returned.
bool Placeable(const Collider& c) {
    const SceneObject* o = c.GetSceneObject();
    return o && !c.IsDestroying() && c.IsEnabled() && !o->IsAsset() && !o->IsDestroying() && o->IsActiveInHierarchy();
}

bool Buildable(const Rigidbody& rb) {
    const SceneObject* o = rb.GetSceneObject();
    return o && !rb.IsDestroying() && !o->IsAsset() && !o->IsDestroying() && o->IsActiveInHierarchy();
}

// Needs a collider with an object, so callers test Placeable first. A layer outside 0 to 31
// matches no mask, which also keeps the shift defined. With mask -5, layer 2 fails because bit 2
// is clear, and layer 3 passes.
bool InMask(const Collider& c, int layerMask) {
    const int layer = c.GetSceneObject()->GetLayer();
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

btTransform PoseOf(const Transform& t, Vec3 localOffset) {
    return btTransform(ToBt(t.GetRotation()), ToBt(t.TransformPoint(localOffset)));
}

}  // namespace

struct PhysicsSystem::Impl final : TransformWatcher {
    // One collision object in the simulation: a rigid body with the shapes of its colliders,
    // or one collider standing alone (static, or a trigger that follows its transform).
    struct Shape {
        ShapeKey key;
        std::unique_ptr<btCollisionShape> shape;
    };

    struct Entry {
        uint32_t serial = 0;  // never reused, so a pair of serials names a pair for good
        bool used = false;
        Rigidbody* body = nullptr;
        Collider* collider = nullptr;  // the collider of a standalone record
        std::vector<Collider*> members;  // a body's colliders, by child index
        std::unique_ptr<btCollisionObject> object;
        std::vector<Shape> shapes;  // the root shape last
        Transform* transform = nullptr;
        int nextOnTransform = -1;  // the next record that follows the same transform
        uint32_t version = 0;  // the transform's version last synced
        Mat4 pose;             // its world matrix last synced (for transforms with a parent)
        Vec3 scale;            // the lossy scale the shape was made for (standalone records)
        int group = 0;
        bool trigger = false;
        bool kinematic = false, gravity = true;
        float mass = 1, drag = 0, angularDrag = 0;

        // For a body's record only: a standalone record holds a plain btCollisionObject, which
        // this cast would misread.
        btRigidBody* Rigid() const { return static_cast<btRigidBody*>(object.get()); }
        bool IsDynamic() const { return body && !kinematic; }
        // Maps a child index reported by Bullet to its collider. A body whose one shape is used
        // without a compound has no child index, so an index out of range falls back to the first
        // member. Null means a body without colliders.
        Collider* ColliderAt(int child) const {
            if (collider) return collider;
            if (members.empty()) return nullptr;
            return child >= 0 && static_cast<size_t>(child) < members.size() ? members[static_cast<size_t>(child)] : members[0];
        }
    };

    // A pair of records touching after a step, ordered by its key: the serials (lower first),
    // then whether it is a trigger's, then the first manifold that holds it.
    struct Touch {
        uint64_t serials;
        uint64_t rest;  // trigger << 32 | manifold
        bool operator<(const Touch& o) const { return serials != o.serials ? serials < o.serials : rest < o.rest; }
        bool SameKey(const Touch& o) const { return serials == o.serials && (rest >> 32) == (o.rest >> 32); }
        bool Trigger() const { return (rest >> 32) != 0; }
        int Manifold() const { return static_cast<int>(rest & 0xffffffffu); }
    };

    // A report kept from the step until delivery. It holds Refs and not pointers because either
    // collider can be destroyed in between.
    struct Event {
        Ref<Collider> a, b;
        Vec3 point, normal;
        bool trigger;
    };

    World& world;
    // The dynamics world points to the four objects declared before it. Members are built in this
    // order and destroyed in reverse, so the order must stay.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    Vec3 gravity{0, -9.81f, 0};

    std::vector<Entry> entries;
    std::vector<int> freeEntries;
    uint32_t nextSerial = 1;
    std::vector<Ref<Collider>> queuedColliders;
    std::vector<Ref<Rigidbody>> queuedBodies;
    std::vector<Touch> touching, current, sorted;
    std::vector<Event> events;
    std::vector<Collider*> scratch;
    std::vector<Transform*> walk;
    std::vector<int> moved;        // records whose transforms reported a change, each once
    std::vector<int> bodyEntries;  // the records of bodies
    int writing = -1;              // the record whose pose is being written back (not heard)
    std::vector<Shape> spareShapes;
    std::vector<std::unique_ptr<btRigidBody>> spareBodies;
    std::vector<std::unique_ptr<btCollisionObject>> spareObjects;

    explicit Impl(World& w) : world(w) {
        dynamics.setGravity(ToBt(gravity));
        // Only moving objects have their bounds refreshed each step; statics are refreshed
        // when they are moved.
        dynamics.setForceUpdateAllAabbs(false);
        // Moved bounds are paired in one walk of the moving tree against both trees per step,
        // not by a search of both trees for every body that moved: a battle's falling parts and
        // bombs move dozens of bodies each step beside a building of resting ones.
        broadphase.m_deferedcollide = true;
    }

    // Takes the objects out while they still exist: entries is declared after dynamics and so
    // destroyed before it, which would leave the world with pointers to freed objects.
    ~Impl() {
        // The world frees its objects before its systems: no transform is left watched.
        for (Entry& e : entries)
            if (e.used && e.object) dynamics.removeCollisionObject(e.object.get());
    }

    // --- watching transforms ---------------------------------------------------------------
    // Each transform with records is watched; its tag is the first of them, the others follow
    // through nextOnTransform. A change queues the transform's records for the next sync, so a
    // sync visits only what moved.

    void TransformMoved(Transform&, int tag) override {
        if (tag != writing) moved.push_back(tag);
    }

    void Watch(int index) {
        Entry& e = entries[static_cast<size_t>(index)];
        Transform& t = *e.transform;
        e.nextOnTransform = t.GetWatcher() == this ? t.GetWatchTag() : -1;
        t.Watch(this, index);
    }

    void Unwatch(int index) {
        Entry& e = entries[static_cast<size_t>(index)];
        Transform* t = e.transform;
        if (!t || t->GetWatcher() != this) return;
        int head = t->GetWatchTag();
        if (head == index) {
            head = e.nextOnTransform;
            t->Watch(head >= 0 ? this : nullptr, head);
        } else {
            for (int i = head; i >= 0; i = entries[static_cast<size_t>(i)].nextOnTransform)
                if (Entry& before = entries[static_cast<size_t>(i)]; before.nextOnTransform == index) {
                    before.nextOnTransform = e.nextOnTransform;
                    break;
                }
        }
        // A change queued under this record is looked at again for those that stay.
        if (head >= 0) moved.push_back(head);
        e.nextOnTransform = -1;
    }

    // --- records ---------------------------------------------------------------------------

    int NewEntry() {
        int index;
        if (!freeEntries.empty()) {
            index = freeEntries.back();
            freeEntries.pop_back();
        } else {
            index = static_cast<int>(entries.size());
            entries.emplace_back();
        }
        Entry& e = entries[static_cast<size_t>(index)];
        e.used = true;
        e.serial = nextSerial++;
        // Room for one collider in every record, kept when it goes: a record that stood alone
        // and comes back as a fragment's body has it.
        e.members.reserve(1);
        return index;
    }

    // Group, flags and shape must be set before this call, as Bullet works out the bounds and
    // fixes the filter when an object is added.
    void AddToWorld(Entry& e) {
        if (e.body)
            dynamics.addRigidBody(e.Rigid(), e.group, MaskOf(e.group));
        else
            dynamics.addCollisionObject(e.object.get(), e.group, MaskOf(e.group));
    }

    // Bodies resting on something that leaves or moves are woken, or they would hang in the air.
    void WakeTouching(const btCollisionObject* object) {
        // The walk also covers manifolds without contact points, so a body that is merely close
        // can be woken too. Bullet's plain activate leaves static and kinematic objects alone.
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* other = m->getBody0() == object ? m->getBody1()
                                           : m->getBody1() == object ? m->getBody0() : nullptr;
            if (other) const_cast<btCollisionObject*>(other)->activate();
        }
    }

    void RemoveFromWorld(Entry& e) {
        // No broadphase handle means the object is not in the world, so a second call does
        // nothing. ApplySettings relies on this after RebuildBody has already taken the body out.
        if (!e.object || !e.object->getBroadphaseHandle()) return;
        // Comes before the removal, which drops the manifolds that WakeTouching searches.
        WakeTouching(e.object.get());
        if (e.body)
            dynamics.removeRigidBody(e.Rigid());
        else
            dynamics.removeCollisionObject(e.object.get());
    }

    void RemoveEntry(int index) {
        Entry& e = entries[static_cast<size_t>(index)];
        RemoveFromWorld(e);
        Unwatch(index);
        if (e.body) {
            const auto at = std::find(bodyEntries.begin(), bodyEntries.end(), index);
            if (at != bodyEntries.end()) {
                *at = bodyEntries.back();
                bodyEntries.pop_back();
            }
        }
        for (Collider* m : e.members)
            if (m->_entry == index) m->_entry = -1;
        if (e.collider && e.collider->_entry == index) e.collider->_entry = -1;
        if (e.body && e.body->_entry == index) e.body->_entry = -1;
        ReleaseShapes(e);
        if (e.object) {
            if (e.body && spareBodies.size() < MAX_SPARES)
                spareBodies.emplace_back(static_cast<btRigidBody*>(e.object.release()));
            else if (!e.body && spareObjects.size() < MAX_SPARES)
                spareObjects.push_back(std::move(e.object));
        }
        std::vector<Collider*> keep = std::move(e.members);
        std::vector<Shape> keepShapes = std::move(e.shapes);
        keep.clear();
        e = Entry{};
        e.members = std::move(keep);  // the capacities stay for the next record
        e.shapes = std::move(keepShapes);
        freeEntries.push_back(index);
    }

    // --- spares ------------------------------------------------------------------------------
    // A spare object is made anew in its own memory when it is taken, so that nothing of its
    // last life (velocity, forces, sleep, flags) is carried into the next.

    void ReleaseShapes(Entry& e) {
        for (Shape& s : e.shapes)
            if (s.key.kind != ShapeKey::COMPOUND && spareShapes.size() < MAX_SPARES) spareShapes.push_back(std::move(s));
        e.shapes.clear();
    }

    Shape TakeShape(const ShapeKey& key) {
        for (size_t i = spareShapes.size(); i-- > 0;)
            if (spareShapes[i].key == key) {
                Shape found = std::move(spareShapes[i]);
                spareShapes[i] = std::move(spareShapes.back());
                spareShapes.pop_back();
                return found;
            }
        return {key, MakeShape(key)};
    }

    std::unique_ptr<btCollisionObject> TakeObject() {
        if (spareObjects.empty()) return std::make_unique<btCollisionObject>();
        std::unique_ptr<btCollisionObject> o = std::move(spareObjects.back());
        spareObjects.pop_back();
        o->~btCollisionObject();
        new (o.get()) btCollisionObject();
        return o;
    }

    std::unique_ptr<btRigidBody> TakeBody(const btRigidBody::btRigidBodyConstructionInfo& info) {
        if (spareBodies.empty()) return std::make_unique<btRigidBody>(info);
        std::unique_ptr<btRigidBody> b = std::move(spareBodies.back());
        spareBodies.pop_back();
        b->~btRigidBody();
        new (b.get()) btRigidBody(info);
        return b;
    }

    void MarkSynced(Entry& e) {
        e.version = e.transform->GetVersion();
        if (e.transform->GetParent()) e.pose = e.transform->LocalToWorldMatrix();
    }

    // --- standalone colliders ----------------------------------------------------------------

    void PlaceStandalone(Collider& c) {
        int index = c._entry;
        if (index >= 0 && entries[static_cast<size_t>(index)].collider != &c) index = -1;
        if (index < 0) {
            index = NewEntry();
            Entry& fresh = entries[static_cast<size_t>(index)];
            fresh.collider = &c;
            fresh.transform = c.GetTransform();
            fresh.object = TakeObject();
            fresh.object->setUserIndex(index);
            Watch(index);
        }
        Entry& e = entries[static_cast<size_t>(index)];
        RemoveFromWorld(e);
        e.scale = e.transform->GetLossyScale();
        ReleaseShapes(e);
        e.shapes.push_back(TakeShape(KeyOf(c, e.scale)));
        e.trigger = c.IsTrigger();
        e.group = e.trigger ? GROUP_TRIGGER : GROUP_STATIC;
        btCollisionObject& o = *e.object;
        o.setCollisionShape(e.shapes.back().shape.get());
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                            (e.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o.setWorldTransform(PoseOf(*e.transform, c.center));
        // A trigger keeps looking for what it enters; a static collider only waits to be hit.
        o.forceActivationState(e.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        MarkSynced(e);
        AddToWorld(e);
        c._entry = index;
        c._childIndex = 0;
    }

    // --- bodies --------------------------------------------------------------------------------

    void CollectMembers(Rigidbody& rb) {
        scratch.clear();
        walk.clear();
        walk.push_back(rb.GetTransform());
        while (!walk.empty()) {
            Transform* t = walk.back();
            walk.pop_back();
            SceneObject* o = t->GetSceneObject();
            // Skips the whole subtree, as its children are pushed further down; those colliders
            // belong to the nearer body.
            if (t != rb.GetTransform() && o->GetComponent<Rigidbody>()) continue;  // a body of its own
            if (!o->IsActiveInHierarchy()) continue;
            for (const auto& comp : o->GetComponents())
                if (auto* c = dynamic_cast<Collider*>(comp.get()); c && Placeable(*c)) scratch.push_back(c);
            const auto& children = t->GetChildren();
            // Pushed back to front so that they pop front to back: children A, B, C go on as C, B,
            // A, and A is visited next. Members, and so child indices, follow the hierarchy's
            // order.
            for (auto it = children.rbegin(); it != children.rend(); ++it) walk.push_back(*it);
        }
    }

    void RebuildBody(Rigidbody& rb) {
        if (!Buildable(rb)) {
            RemoveBody(rb, false);
            return;
        }
        int index = rb._entry;
        if (index < 0) {
            index = NewEntry();
            Entry& fresh = entries[static_cast<size_t>(index)];
            fresh.body = &rb;
            fresh.transform = rb.GetTransform();
            Watch(index);
            bodyEntries.push_back(index);
        }
        CollectMembers(rb);
        Entry& e = entries[static_cast<size_t>(index)];
        RemoveFromWorld(e);
        for (Collider* m : e.members)
            if (m->_entry == index) m->_entry = -1;
        e.members.clear();

        bool anySolid = false;
        for (Collider* c : scratch) anySolid |= !c->IsTrigger();
        for (Collider* c : scratch) {
            if (anySolid && c->IsTrigger()) continue;  // stands alone, placed below
            if (c->_entry >= 0 && c->_entry != index) {
                Entry& other = entries[static_cast<size_t>(c->_entry)];
                if (other.collider == c) {
                    RemoveEntry(c->_entry);
                } else if (other.body) {  // moved here from another body: that one is made again
                    std::erase(other.members, c);
                    QueueBody(*other.body);
                }
            }
            c->_entry = index;
            c->_childIndex = static_cast<int>(e.members.size());
            e.members.push_back(c);
        }
        e.trigger = !anySolid && !e.members.empty();

        // Shapes: a single centred collider of the body's own object is used as it is; anything
        // else goes into a compound placed relative to the body's transform.
        ReleaseShapes(e);
        Transform& bt = *e.transform;
        if (e.members.empty()) {
            e.shapes.push_back(TakeShape(ShapeKey{}));
        } else if (e.members.size() == 1 && e.members[0]->GetTransform() == &bt && e.members[0]->center == Vec3{}) {
            e.shapes.push_back(TakeShape(KeyOf(*e.members[0], bt.GetLossyScale())));
        } else {
            auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(e.members.size()));
            const Quat inverse = bt.GetRotation().Inverse();
            const Vec3 origin = bt.GetPosition();
            for (Collider* m : e.members) {
                Transform& mt = *m->GetTransform();
                e.shapes.push_back(TakeShape(KeyOf(*m, mt.GetLossyScale())));
                const Vec3 local = inverse * (mt.TransformPoint(m->center) - origin);
                compound->addChildShape(btTransform(ToBt(inverse * mt.GetRotation()), ToBt(local)), e.shapes.back().shape.get());
            }
            e.shapes.push_back({{ShapeKey::COMPOUND, {}}, std::move(compound)});
        }

        btCollisionShape* shape = e.shapes.back().shape.get();
        if (!e.object) {
            btRigidBody::btRigidBodyConstructionInfo info(rb.mass, nullptr, shape);
            e.object = TakeBody(info);
            e.object->setUserIndex(index);
        } else {
            e.Rigid()->setCollisionShape(shape);
        }
        const btTransform pose = PoseOf(bt, Vec3{});
        e.Rigid()->setWorldTransform(pose);
        e.Rigid()->setInterpolationWorldTransform(pose);
        ApplySettings(e, rb);
        rb._entry = index;
        MarkSynced(e);

        // Triggers beside solid shapes stand alone and follow their own transforms.
        if (anySolid)
            for (Collider* c : scratch)
                if (c->IsTrigger() && c->_entry < 0) PlaceStandalone(*c);
    }

    // Puts the body's flags, mass and gravity in line with its component, then into the world.
    void ApplySettings(Entry& e, Rigidbody& rb) {
        btRigidBody& body = *e.Rigid();
        // Bullet fixes an object's filter and its place among static or moving bodies when it is
        // added, so a change means taking it out and adding it again.
        RemoveFromWorld(e);
        e.kinematic = rb.isKinematic;
        e.gravity = rb.useGravity;
        // Bullet takes mass 0 for an immovable body, so a mass of zero or less becomes a tiny one.
        e.mass = rb.mass > 0 ? rb.mass : 1e-3f;
        e.drag = rb.drag;
        e.angularDrag = rb.angularDrag;
        const bool empty = e.members.empty();
        // Read before setMassProps, which marks a body of mass 0 as static; writing these flags
        // back afterwards leaves a kinematic body kinematic and not static.
        int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (e.kinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        } else {
            btVector3 inertia(0, 0, 0);
            if (!empty) body.getCollisionShape()->calculateLocalInertia(e.mass, inertia);
            body.setMassProps(e.mass, inertia);
        }
        if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body.setCollisionFlags(flags);
        body.updateInertiaTensor();
        // Drag 1 gives damping 0.632, so over half a second the speed is multiplied by 0.368^0.5,
        // about 0.61.
        body.setDamping(Damping(e.drag), Damping(e.angularDrag));
        const bool falls = !e.kinematic && e.gravity;
        // Must precede AddToWorld: adding a dynamic body overwrites its gravity with the world's
        // unless this flag is set.
        body.setFlags(falls ? (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (body.getFlags() | BT_DISABLE_WORLD_GRAVITY));
        body.setGravity(falls ? ToBt(gravity) : btVector3(0, 0, 0));
        if (e.kinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        e.group = empty ? 0 : e.trigger ? GROUP_TRIGGER : e.kinematic ? GROUP_KINEMATIC : GROUP_DYNAMIC;
        AddToWorld(e);
        // Forced, because an ordinary change of state does not leave DISABLE_DEACTIVATION, which a
        // body still has from its time as kinematic.
        body.forceActivationState(e.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.activate(true);
    }

    // A body of one collider whose trigger flag changed keeps its object and its place in the
    // broadphase: only its flags and group change, and the pairs it had are dropped so that they
    // are found again as what it is now (a falling fragment turns solid this way).
    bool SwitchTrigger(Entry& e, const Collider& c) {
        btBroadphaseProxy* proxy = e.object ? e.object->getBroadphaseHandle() : nullptr;
        if (!proxy || e.members.size() != 1 || e.members[0] != &c || e.kinematic || e.trigger == c.IsTrigger()) return false;
        WakeTouching(e.object.get());
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        e.trigger = c.IsTrigger();
        e.group = e.trigger ? GROUP_TRIGGER : GROUP_DYNAMIC;
        proxy->m_collisionFilterGroup = e.group;
        proxy->m_collisionFilterMask = MaskOf(e.group);
        btRigidBody& body = *e.Rigid();
        const int flags = body.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body.setCollisionFlags(flags | (e.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        body.activate(true);
        return true;
    }

    // Finds settings that changed without a call to RigidbodySettingsChanged. Mass is compared
    // after the same minimum as in ApplySettings; otherwise a mass of 0 would differ from the
    // stored 0.001 on each sync.
    bool SettingsDrifted(const Entry& e, const Rigidbody& rb) const {
        return rb.isKinematic != e.kinematic || rb.useGravity != e.gravity || (rb.mass > 0 ? rb.mass : 1e-3f) != e.mass ||
               rb.drag != e.drag || rb.angularDrag != e.angularDrag;
    }

    // The body leaves the simulation; its colliders that stay in play are placed again.
    void RemoveBody(Rigidbody& rb, bool replaceMembers) {
        if (rb._entry < 0) return;
        std::vector<Collider*>& members = entries[static_cast<size_t>(rb._entry)].members;
        size_t keep = 0;
        if (replaceMembers) {
            // Copied because RemoveEntry clears the list. The colliders are queued and not placed
            // here, so that Flush can find another body higher up or let them stand alone.
            scratch.assign(members.begin(), members.end());
            keep = scratch.size();
        }
        RemoveEntry(rb._entry);
        for (size_t i = 0; i < keep; ++i)
            if (Placeable(*scratch[i])) QueueCollider(*scratch[i]);
    }

    // --- queues ----------------------------------------------------------------------------------

    void QueueCollider(Collider& c) {
        if (c._queued) return;
        c._queued = true;
        queuedColliders.emplace_back(&c);
    }

    void QueueBody(Rigidbody& rb) {
        if (rb._queued) return;
        rb._queued = true;
        queuedBodies.emplace_back(&rb);
    }

    void Flush() {
        // Colliders go first, since one below a body just queues that body. A body with three new
        // colliders is thus rebuilt once, not three times.
        for (size_t i = 0; i < queuedColliders.size(); ++i) {
            Collider* c = queuedColliders[i].Get();
            if (!c) continue;
            c->_queued = false;
            if (!Placeable(*c)) continue;
            if (Rigidbody* rb = c->GetAttachedRigidbody())
                QueueBody(*rb);
            else if (c->_entry < 0 || entries[static_cast<size_t>(c->_entry)].body)
                PlaceStandalone(*c);
        }
        queuedColliders.clear();
        // An index loop, as RebuildBody can append another body when it takes a collider from it.
        // The flag is cleared before the rebuild so that a body already done can be queued again.
        for (size_t i = 0; i < queuedBodies.size(); ++i) {
            Rigidbody* rb = queuedBodies[i].Get();
            if (!rb) continue;
            rb->_queued = false;
            RebuildBody(*rb);
        }
        queuedBodies.clear();
    }

    // Bodies whose component settings were written directly take them up before a step.
    void SyncSettings() {
        for (size_t i = 0; i < bodyEntries.size(); ++i) {
            Entry& e = entries[static_cast<size_t>(bodyEntries[i])];
            if (SettingsDrifted(e, *e.body)) ApplySettings(e, *e.body);
        }
    }

    // Brings what game code moved into the simulation, visiting only the records of transforms
    // that reported a change: a version check for root transforms and moving bodies, a look at
    // the cached world matrix for the others.
    void SyncPoses() {
        // Index loop: placing a record again may queue more.
        for (size_t k = 0; k < moved.size(); ++k) {
            const size_t tag = static_cast<size_t>(moved[k]);
            if (tag >= entries.size() || !entries[tag].used) continue;
            Transform& t = *entries[tag].transform;
            if (t.GetWatcher() != this) continue;
            t.Rearm();  // before it is read: a change from here on is heard again
            for (int i = t.GetWatchTag(); i >= 0;) {
                const int next = entries[static_cast<size_t>(i)].nextOnTransform;
                SyncPose(i);
                i = next;
            }
        }
        moved.clear();
    }

    void SyncPose(int index) {
        Entry& e = entries[static_cast<size_t>(index)];
        Transform& t = *e.transform;
        bool changed;
        if (e.IsDynamic() || !t.GetParent())
            changed = t.GetVersion() != e.version;
        else
            changed = std::memcmp(&t.LocalToWorldMatrix(), &e.pose, sizeof(Mat4)) != 0;
        if (!changed) return;
        MarkSynced(e);
        if (e.collider) {
            if (t.GetLossyScale() != e.scale) {
                PlaceStandalone(*e.collider);  // the shape is made for one scale
                return;
            }
            e.object->setWorldTransform(PoseOf(t, e.collider->center));
            dynamics.updateSingleAabb(e.object.get());
            if (!e.trigger) WakeTouching(e.object.get());
        } else {
            const btTransform pose = PoseOf(t, Vec3{});
            btRigidBody& body = *e.Rigid();
            body.setWorldTransform(pose);
            if (!e.kinematic) {
                body.setInterpolationWorldTransform(pose);
                body.activate(true);
            }
            dynamics.updateSingleAabb(&body);
        }
    }

    // Writes the poses of moving bodies to their transforms. Fragments share a parent, so its
    // inverse is worked out once while it stays put. A record that is alone on its transform is
    // not told of its own write; the others on it (a trigger beside the body) are.
    void WritePoses() {
        const Transform* parent = nullptr;
        Mat4 toParent;
        Quat parentInverse;
        for (size_t i = 0; i < bodyEntries.size(); ++i) {
            const int index = bodyEntries[i];
            Entry& e = entries[static_cast<size_t>(index)];
            if (!e.IsDynamic() || !e.object->isActive()) continue;
            const btTransform& pose = e.object->getWorldTransform();
            Transform& t = *e.transform;
            const Vec3 position = FromBt(pose.getOrigin());
            const Quat rotation = FromBt(pose.getRotation());
            const bool alone = t.GetWatcher() == this && t.GetWatchTag() == index && e.nextOnTransform < 0;
            writing = alone ? index : -1;
            if (const Transform* up = t.GetParent()) {
                if (up != parent || up->IsWorldPoseDirty()) {
                    parent = up;
                    toParent = up->WorldToLocalMatrix();
                    parentInverse = up->GetRotation().Inverse();
                }
                t.SetLocalPositionAndRotation(toParent.MultiplyPoint3x4(position), (parentInverse * rotation).Normalized());
            } else {
                t.SetLocalPositionAndRotation(position, rotation);
            }
            if (alone) t.Rearm();
            e.version = t.GetVersion();
        }
        writing = -1;
    }

    // Pairs touching now, against those touching after the last step: the new ones are reported.
    // The pairs are gathered as small keys; colliders, point and normal are read for new ones only.
    void GatherPairs() {
        current.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            const int ia = m->getBody0()->getUserIndex();
            const int ib = m->getBody1()->getUserIndex();
            if (ia < 0 || ib < 0) continue;
            const Entry& ea = entries[static_cast<size_t>(ia)];
            const Entry& eb = entries[static_cast<size_t>(ib)];
            const uint64_t lo = std::min(ea.serial, eb.serial), hi = std::max(ea.serial, eb.serial);
            const uint64_t trigger = ea.trigger || eb.trigger ? 1 : 0;
            current.push_back({lo << 32 | hi, trigger << 32 | static_cast<uint32_t>(i)});
        }
        SortTouches();
        current.erase(std::unique(current.begin(), current.end(), [](const Touch& x, const Touch& y) { return x.SameKey(y); }),
                      current.end());
        size_t k = 0;
        for (const Touch& t : current) {
            while (k < touching.size() && touching[k] < t && !touching[k].SameKey(t)) ++k;
            if (k < touching.size() && touching[k].SameKey(t)) continue;
            Report(*dispatcher.getManifoldByIndexInternal(t.Manifold()), t.Trigger());
        }
        touching.swap(current);
    }

    // Sorts `current` (gathered in manifold order) by serials with a stable radix sort: a pair's
    // records keep their manifold order, and its records all have the same trigger flag, so the
    // result is in Touch order. Serials lie below nextSerial: only the digits that can be set
    // of both are sorted on.
    void SortTouches() {
        // A few pairs (the common case) are sorted in place: the radix passes clear and sum their
        // buckets whatever the count, and serials only grow over a long game. Keys and manifold
        // indices order them the same way.
        constexpr size_t FEW = 64;
        if (current.size() <= FEW) {
            std::sort(current.begin(), current.end());
            return;
        }
        constexpr int DIGIT = 8, BUCKETS = 1 << DIGIT;
        const int bits = std::bit_width(nextSerial);
        const int passes = (2 * bits + DIGIT - 1) / DIGIT;
        const auto packed = [bits](uint64_t serials) { return (serials >> 32) << bits | (serials & 0xffffffffu); };
        sorted.resize(current.size());
        for (int pass = 0; pass < passes; ++pass) {
            const int shift = pass * DIGIT;
            std::array<uint32_t, BUCKETS> start{};
            for (const Touch& t : current) ++start[(packed(t.serials) >> shift) & (BUCKETS - 1)];
            uint32_t sum = 0;
            for (uint32_t& c : start) sum += std::exchange(c, sum);
            for (const Touch& t : current) sorted[start[(packed(t.serials) >> shift) & (BUCKETS - 1)]++] = t;
            current.swap(sorted);
        }
    }

    // A pair that began touching, as the record of the lower serial's collider against the other's.
    void Report(const btPersistentManifold& m, bool trigger) {
        const Entry& ea = entries[static_cast<size_t>(m.getBody0()->getUserIndex())];
        const Entry& eb = entries[static_cast<size_t>(m.getBody1()->getUserIndex())];
        const btManifoldPoint& p = m.getContactPoint(0);
        Collider* ca = ea.ColliderAt(p.m_index0);
        Collider* cb = eb.ColliderAt(p.m_index1);
        if (!ca || !cb) return;
        const Vec3 point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
        const Vec3 normal = FromBt(p.m_normalWorldOnB);  // from b towards a
        if (ea.serial < eb.serial)
            events.push_back({Ref<Collider>(ca), Ref<Collider>(cb), point, normal, trigger});
        else
            events.push_back({Ref<Collider>(cb), Ref<Collider>(ca), point, -normal, trigger});
    }

    void Step(double dt) {
        Flush();
        SyncSettings();
        SyncPoses();
        dynamics.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
        WritePoses();
        GatherPairs();
    }

    // --- delivery --------------------------------------------------------------------------------

    void SendTrigger(Collider& receiver, Collider& other) {
        // The collider's own object is told first, then its body's object if that is another one,
        // so an object holding both is told once.
        SceneObject& object = *receiver.GetSceneObject();
        Collider* otherPtr = &other;
        world.DispatchToObject(object, HOOK_TRIGGER_ENTER, [otherPtr](Behaviour& b) { b.OnTriggerEnter(otherPtr); });
        if (Rigidbody* rb = receiver.GetAttachedRigidbody(); rb && rb->GetSceneObject() != &object)
            world.DispatchToObject(*rb->GetSceneObject(), HOOK_TRIGGER_ENTER, [otherPtr](Behaviour& b) { b.OnTriggerEnter(otherPtr); });
    }

    void SendContact(Collider& receiver, Collider& other, Vec3 point, Vec3 normal) {
        // Lives on the stack for the length of the dispatch, so a hook must copy what it wants to
        // keep.
        const Contact contact{&other, other.GetAttachedRigidbody(), other.GetSceneObject(), point, normal};
        const Contact* ptr = &contact;
        SceneObject& object = *receiver.GetSceneObject();
        world.DispatchToObject(object, HOOK_CONTACT_BEGIN, [ptr](Behaviour& b) { b.OnContactBegin(*ptr); });
        if (Rigidbody* rb = receiver.GetAttachedRigidbody(); rb && rb->GetSceneObject() != &object)
            world.DispatchToObject(*rb->GetSceneObject(), HOOK_CONTACT_BEGIN, [ptr](Behaviour& b) { b.OnContactBegin(*ptr); });
    }

    void Deliver() {
        // Index loop: hooks run between the reports and may change the physics world, but no
        // report is added before the next step.
        for (size_t i = 0; i < events.size(); ++i) {
            const Event ev = events[i];
            Collider* a = ev.a.Get();
            Collider* b = ev.b.Get();
            if (!a || !b || a->IsDestroying() || b->IsDestroying()) continue;
            if (ev.trigger)
                SendTrigger(*a, *b);
            else
                SendContact(*a, *b, ev.point, ev.normal);
            // Looked up again, as the hooks of the first side may have destroyed either collider.
            a = ev.a.Get();
            b = ev.b.Get();
            if (!a || !b || a->IsDestroying() || b->IsDestroying()) continue;
            if (ev.trigger)
                SendTrigger(*b, *a);
            else
                SendContact(*b, *a, ev.point, -ev.normal);
        }
        events.clear();
    }

    btRigidBody* Built(int entry) const {
        return entry >= 0 ? entries[static_cast<size_t>(entry)].Rigid() : nullptr;
    }

    Collider* ColliderOf(const btCollisionObject* object, int child) const {
        const int index = object->getUserIndex();
        if (index < 0 || static_cast<size_t>(index) >= entries.size() || !entries[static_cast<size_t>(index)].used) return nullptr;
        return entries[static_cast<size_t>(index)].ColliderAt(child);
    }

    // Gathers the colliders touching a probe, each once, through `keep` (which says whether to go on),
    // in the broadphase's order. Boxes and spheres (standing alone or a body's one shape) are met
    // in closed form: a box is its core grown by its margin, as the general test sees it, so the
    // answer is the same at a fraction of its cost (bombs ask every frame). Other shapes go
    // through Bullet's pair test.
    template <typename Keep>
    void Overlap(Vec3 center, float radius, int layerMask, Keep keep) {
        btSphereShape sphere(std::max(radius, 1e-4f));
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

        struct Collect : btCollisionWorld::ContactResultCallback {
            const Impl* impl = nullptr;
            const btCollisionObject* probe = nullptr;
            int mask = ~0;
            Keep* keep = nullptr;
            bool full = false;
            void Found(const btCollisionObject* object, int child) {
                Collider* c = impl->ColliderOf(object, child);
                if (!c || !Placeable(*c) || !InMask(*c, mask)) return;
                full = !(*keep)(c);
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                     const btCollisionObjectWrapper* w1, int, int index1) override {
                if (full || cp.getDistance() > 0) return 0;
                const bool probeFirst = w0->getCollisionObject() == probe;
                Found(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(), probeFirst ? index1 : index0);
                return 0;
            }
        } collect;
        collect.impl = this;
        collect.probe = &probe;
        collect.mask = layerMask;
        collect.keep = &keep;
        collect.m_collisionFilterGroup = GROUP_ALL;
        collect.m_collisionFilterMask = GROUP_ALL;

        struct Candidates : btBroadphaseAabbCallback {
            Impl* impl = nullptr;
            btCollisionObject* probe = nullptr;
            Collect* collect = nullptr;
            btVector3 centre;
            btScalar radius = 0;
            bool process(const btBroadphaseProxy* proxy) override {
                if (collect->full || !collect->needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
                auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
                const btCollisionShape* shape = object->getCollisionShape();
                if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                    const auto& box = static_cast<const btBoxShape&>(*shape);
                    const btVector3 local = object->getWorldTransform().invXform(centre);
                    const btVector3& core = box.getHalfExtentsWithoutMargin();
                    const btVector3 out(std::max(std::fabs(local.x()) - core.x(), btScalar(0)),
                                        std::max(std::fabs(local.y()) - core.y(), btScalar(0)),
                                        std::max(std::fabs(local.z()) - core.z(), btScalar(0)));
                    const btScalar reach = radius + box.getMargin();
                    if (out.length2() <= reach * reach) collect->Found(object, -1);
                } else if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
                    const btScalar reach = radius + static_cast<const btSphereShape&>(*shape).getRadius();
                    if ((object->getWorldTransform().getOrigin() - centre).length2() <= reach * reach) collect->Found(object, -1);
                } else {
                    impl->dynamics.contactPairTest(probe, object, *collect);
                }
                return true;
            }
        } candidates;
        candidates.impl = this;
        candidates.probe = &probe;
        candidates.collect = &collect;
        candidates.centre = ToBt(center);
        candidates.radius = sphere.getRadius();
        btVector3 lo, hi;
        sphere.getAabb(probe.getWorldTransform(), lo, hi);
        broadphase.aabbTest(lo, hi, candidates);
    }
};

// --- the system ------------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(World& world) : _impl(std::make_unique<Impl>(world)) {
    // Colliders and bodies that were in play before the system came.
    auto adopt = [this](const std::vector<Component*>& list) {
        for (Component* c : list) {
            auto* collider = static_cast<Collider*>(c);
            if (Placeable(*collider)) _impl->QueueCollider(*collider);
        }
    };
    // The lookup is by exact type, so a further collider type needs its own line here as well as a
    // case in MakeShape. Bodies above these colliders come in through Flush.
    adopt(world.ComponentsOfExactType<BoxCollider>());
    adopt(world.ComponentsOfExactType<SphereCollider>());
    adopt(world.ComponentsOfExactType<CapsuleCollider>());
}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::Tick(World&, double dt) { _impl->Step(dt); }

Vec3 PhysicsSystem::GetGravity() const { return _impl->gravity; }

void PhysicsSystem::SetGravity(Vec3 gravity) {
    // Kept as well, since ApplySettings hands it to bodies that are built or changed later.
    _impl->gravity = gravity;
    _impl->dynamics.setGravity(ToBt(gravity));
    // The world's own walk skips sleeping bodies: every falling body gets it, and wakes.
    for (auto& e : _impl->entries) {
        if (!e.used || !e.IsDynamic() || !e.gravity) continue;
        e.Rigid()->setGravity(ToBt(gravity));
        e.Rigid()->activate(true);
    }
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(Vec3 center, float radius, int layerMask) {
    std::vector<Collider*> found;
    OverlapSphere(center, radius, found, layerMask);
    return found;
}

void PhysicsSystem::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& found, int layerMask) {
    found.clear();
    if (!(radius >= 0)) return;
    _impl->Flush();
    _impl->SyncPoses();
    _impl->Overlap(center, radius, layerMask, [&](Collider* c) {
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return true;
    });
}

size_t PhysicsSystem::OverlapSphereNonAlloc(Vec3 center, float radius, std::span<Collider*> results, int layerMask) {
    if (!(radius >= 0) || results.empty()) return 0;
    _impl->Flush();
    _impl->SyncPoses();
    size_t count = 0;
    // The same colliders in the same order as OverlapSphere, cut at the buffer's end.
    _impl->Overlap(center, radius, layerMask, [&](Collider* c) {
        const auto filled = results.first(count);
        if (std::find(filled.begin(), filled.end(), c) == filled.end()) results[count++] = c;
        // With room for two and five colliders touching, the second find returns false and ends
        // the search.
        return count < results.size();
    });
    return count;
}

bool PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, int layerMask) {
    if (direction.SqrLength() <= 0 || !(maxDistance > 0)) return false;
    _impl->Flush();
    _impl->SyncPoses();
    // An infinite maxDistance would make the end point infinite, so the ray is cut at 1e6.
    const float reach = std::min(maxDistance, 1e6f);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction.Normalized() * reach);

    struct Closest : btCollisionWorld::ClosestRayResultCallback {
        Closest(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
        const Impl* impl = nullptr;
        int mask = ~0;
        Collider* collider = nullptr;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // For a compound Bullet passes the child's index in m_triangleIndex; a plain convex
            // shape comes without shape info.
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            Collider* c = impl->ColliderOf(r.m_collisionObject, child);
            // Returning the closest fraction so far ignores this hit and lets the ray go on to
            // what lies behind.
            if (!c || !Placeable(*c) || !InMask(*c, mask)) return m_closestHitFraction;
            collider = c;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    } closest(from, to);
    closest.impl = _impl.get();
    closest.mask = layerMask;
    closest.m_collisionFilterGroup = GROUP_ALL;
    closest.m_collisionFilterMask = GROUP_ALL;
    _impl->dynamics.rayTest(from, to, closest);
    if (!closest.hasHit() || !closest.collider) return false;
    hit.collider = closest.collider;
    hit.rigidbody = closest.collider->GetAttachedRigidbody();
    hit.point = FromBt(closest.m_hitPointWorld);
    hit.normal = FromBt(closest.m_hitNormalWorld.normalized());
    // The fraction runs from 0 to 1 along the cut ray: 0.2 with a reach of 50 is a distance of 10.
    hit.distance = static_cast<float>(closest.m_closestHitFraction) * reach;
    return true;
}

void PhysicsSystem::DeliverContacts() { _impl->Deliver(); }

size_t PhysicsSystem::SimulatedObjectCount() {
    // Queued components are placed first so that they count. A body counts once, however many
    // colliders its shape holds.
    _impl->Flush();
    return static_cast<size_t>(_impl->dynamics.getNumCollisionObjects());
}

// --- component plumbing ------------------------------------------------------------------------

void PhysicsSystem::ColliderEnabled(Collider& collider) { _impl->QueueCollider(collider); }

void PhysicsSystem::ColliderDisabled(Collider& collider) {
    const int index = collider._entry;
    // A collider without a record may still wait in the queue; Flush tests Placeable before it
    // places one.
    if (index < 0) return;
    Impl::Entry& e = _impl->entries[static_cast<size_t>(index)];
    if (e.collider == &collider) {
        _impl->RemoveEntry(index);
    } else if (e.body) {
        // Out of its body at once: the body is made again from the colliders still in play.
        collider._entry = -1;
        std::erase(e.members, &collider);
        _impl->RebuildBody(*e.body);
    }
}

void PhysicsSystem::ColliderTriggerChanged(Collider& collider) {
    const int index = collider._entry;
    if (index < 0) return;
    Impl::Entry& e = _impl->entries[static_cast<size_t>(index)];
    // A body waiting to be made takes the flag when it is made (a separating fragment gets its
    // body and its trigger flag in one go).
    if (e.collider == &collider) {
        if (Rigidbody* rb = collider.GetAttachedRigidbody()) {
            if (!rb->_queued) _impl->RebuildBody(*rb);  // a trigger beside a body's solid shapes may join its shape
        } else {
            _impl->PlaceStandalone(collider);
        }
    } else if (e.body && !e.body->_queued && !_impl->SwitchTrigger(e, collider)) {
        _impl->RebuildBody(*e.body);
    }
}

void PhysicsSystem::RigidbodyActivated(Rigidbody& body) { _impl->QueueBody(body); }

void PhysicsSystem::RigidbodyRemoved(Rigidbody& body) { _impl->RemoveBody(body, true); }

void PhysicsSystem::RigidbodySettingsChanged(Rigidbody& body) {
    if (body._entry < 0) {
        if (Buildable(body)) _impl->QueueBody(body);
        return;
    }
    _impl->ApplySettings(_impl->entries[static_cast<size_t>(body._entry)], body);
}

Vec3 PhysicsSystem::BodyVelocity(const Rigidbody& body, bool angular) {
    // Builds a body that was activated since the last step; one that still has no record reads as
    // zero.
    _impl->Flush();
    btRigidBody* b = _impl->Built(body._entry);
    if (!b) return {};
    return FromBt(angular ? b->getAngularVelocity() : b->getLinearVelocity());
}

void PhysicsSystem::SetBodyVelocity(Rigidbody& body, Vec3 velocity, bool angular) {
    _impl->Flush();
    btRigidBody* b = _impl->Built(body._entry);
    if (!b || body.isKinematic) return;
    if (angular)
        b->setAngularVelocity(ToBt(velocity));
    else
        b->setLinearVelocity(ToBt(velocity));
    b->activate(true);
}

void PhysicsSystem::AddBodyForce(Rigidbody& body, Vec3 force, ForceMode mode) {
    _impl->Flush();
    btRigidBody* b = _impl->Built(body._entry);
    if (!b || body.isKinematic) return;
    // The mass Bullet works with, after the minimum in ApplySettings, so that it cancels out for
    // Acceleration.
    const float mass = _impl->entries[static_cast<size_t>(body._entry)].mass;
    // Forces build up until the next step and act over its dt; the other two modes change the
    // velocity at once. For mass 2, a vector of length 10 and dt 0.02, the speed gained is 0.1 for
    // Force, 0.2 for Acceleration, 5 for Impulse and 10 for VelocityChange.
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: b->applyCentralForce(ToBt(force * mass)); break;
        case ForceMode::Impulse: b->applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + ToBt(force)); break;
    }
    b->activate(true);
}

void PhysicsSystem::SleepBody(Rigidbody& body) {
    _impl->Flush();
    btRigidBody* b = _impl->Built(body._entry);
    if (!b || body.isKinematic) return;
    // Cleared so that the body does not carry on at its old speed when something wakes it.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

bool PhysicsSystem::IsBodySleeping(const Rigidbody& body) {
    btRigidBody* b = _impl->Built(body._entry);
    // A body without a record counts as sleeping.
    return !b || !b->isActive();
}

}  // namespace engine

// A bare-Bullet twin of the game's physics world for BM_BattlePhysics: the same colliders and
// bodies with the engine's settings (shapes, margins, groups and masks, flags, damping, gravity,
// activation), simulated on their own. Before each fixed step Observe reads what game code changed
// since the last one and splits it as the engine does: what the engine does when it is called
// (bodies removed, trigger flags switched, velocities written) happens at once, outside the timed
// part; what the engine defers to its step (objects added, poses moved by game code) waits for
// Step. Step then does that, steps the world, writes the moving bodies' poses into their
// parents' space and finds the pairs that began touching, as a game on bare Bullet would.
// Include it in one source file of a benchmark program.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace busy {

class BattleMirror {
public:
    BattleMirror() {
        _dynamics.setGravity(btVector3(0, -9.81f, 0));
        _dynamics.setForceUpdateAllAabbs(false);
        _broadphase.m_deferedcollide = true;
    }
    ~BattleMirror() {
        for (Record& r : _records)
            if (r.used) _dynamics.removeCollisionObject(r.object.get());
    }
    BattleMirror(const BattleMirror&) = delete;
    BattleMirror& operator=(const BattleMirror&) = delete;

    /// Reads the game's colliders and bodies as they are before a step (not timed).
    void Observe(engine::World& world) {
        ++_serial;
        for (auto* list : {&world.ComponentsOfExactType<engine::BoxCollider>(), &world.ComponentsOfExactType<engine::SphereCollider>(),
                           &world.ComponentsOfExactType<engine::CapsuleCollider>()})
            for (engine::Component* c : *list) Visit(*static_cast<engine::Collider*>(c));
        for (size_t i = 0; i < _records.size(); ++i)
            if (_records[i].used && _records[i].seen != _serial) Remove(static_cast<int>(i));
    }

    /// Notes the versions of the transforms the engine's step wrote (not timed), so that the
    /// next Observe tells the engine's writes from game code's.
    void AfterEngineStep() {
        for (Record& r : _records) {
            engine::Collider* c = r.used && r.dynamic ? r.collider.Get() : nullptr;
            const engine::Rigidbody* rb = c ? c->GetAttachedRigidbody() : nullptr;
            if (!rb) continue;
            r.version = r.follows->GetVersion();
            r.velocity = Bt(rb->GetVelocity());
            r.spin = Bt(rb->GetAngularVelocity());
        }
    }

    /// The timed part: what the engine does in its step, for the same changes.
    void Step(float dt) {
        for (const Pending& p : _pending) Apply(p);
        _pending.clear();
        _dynamics.stepSimulation(dt, 0, dt);
        WritePoses();
        GatherPairs();
    }

    /// Collision objects in the twin.
    int Objects() const { return _dynamics.getNumCollisionObjects(); }
    /// Moving bodies awake after the last step.
    int AwakeBodies() const {
        int n = 0;
        for (int i : _moving) n += _records[static_cast<size_t>(i)].object->isActive();
        return n;
    }
    /// Pairs touching after the last step.
    size_t Touching() const { return _touching.size(); }

private:
    static constexpr int GROUP_STATIC = 1, GROUP_KINEMATIC = 2, GROUP_DYNAMIC = 4, GROUP_TRIGGER = 8, GROUP_ALL = 15;
    static int MaskOf(int group) { return group == GROUP_STATIC || group == GROUP_KINEMATIC ? (GROUP_DYNAMIC | GROUP_TRIGGER) : GROUP_ALL; }
    static btVector3 Bt(engine::Vec3 v) { return {v.x, v.y, v.z}; }
    static btQuaternion Bt(engine::Quat q) { return {q.x, q.y, q.z, q.w}; }
    static float Damping(float drag) { return drag > 0 ? 1.0f - std::exp(-drag) : 0.0f; }

    struct Record {
        bool used = false;
        engine::Ref<engine::Collider> collider;
        const engine::Collider* key = nullptr;  // its address in the index
        const engine::Transform* follows = nullptr;  // the body's transform, or the collider's
        engine::Vec3 offset;                     // the collider's centre when it stands alone
        btVector3 velocity{0, 0, 0}, spin{0, 0, 0};  // the engine's, after its last step
        std::unique_ptr<btCollisionShape> shape, child;  // child: the one shape of a compound
        std::unique_ptr<btCollisionObject> object;
        int group = 0;
        bool trigger = false, dynamic = false;
        unsigned seen = 0;
        uint32_t version = 0;     // of the transform, when last read or written
        btTransform pose = btTransform::getIdentity();  // last placed (records that do not simulate)
        engine::Mat4 toParent;    // the parent's world-to-local matrix, as the engine keeps it
        engine::Quat parentInverse;
        bool hasParent = false;
        engine::Vec3 position;    // the pose written back after a step, in the parent's space
        engine::Quat rotation;
    };
    enum class Op { Add, Place };
    struct Pending {
        Op op;
        int record;
        btTransform pose;
    };
    struct Touch {
        uint64_t pair;
        int manifold;
    };
    struct Event {
        int a, b;
        btVector3 point, normal;
    };

    static bool Live(const engine::Collider& c) {
        const engine::SceneObject* o = c.GetSceneObject();
        return c.IsEnabled() && !c.IsDestroying() && o && !o->IsAsset() && !o->IsDestroying() && o->IsActiveInHierarchy();
    }

    static btTransform PoseOf(const engine::Transform& t, engine::Vec3 offset) {
        return btTransform(Bt(t.GetRotation()), Bt(t.TransformPoint(offset)));
    }

    // The engine's shapes: its minimum extent, its box margins, scale taken the same way.
    static std::unique_ptr<btCollisionShape> ShapeOf(const engine::Collider& c, engine::Vec3 lossy) {
        constexpr float MIN_EXTENT = 1e-4f;
        const engine::Vec3 s{std::fabs(lossy.x), std::fabs(lossy.y), std::fabs(lossy.z)};
        if (auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
            const engine::Vec3 h = engine::Vec3::Scale(box->size, s) * 0.5f;
            const btVector3 half(std::max(std::fabs(h.x), MIN_EXTENT), std::max(std::fabs(h.y), MIN_EXTENT), std::max(std::fabs(h.z), MIN_EXTENT));
            auto shape = std::make_unique<btBoxShape>(half);
            shape->setMargin(std::min(0.04f, 0.25f * float(half[half.minAxis()])));
            return shape;
        }
        if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c))
            return std::make_unique<btSphereShape>(std::max(MIN_EXTENT, std::fabs(sphere->radius) * std::max({s.x, s.y, s.z})));
        const auto& capsule = static_cast<const engine::CapsuleCollider&>(c);
        const int axis = std::clamp(capsule.direction, 0, 2);
        const float along[3] = {s.x, s.y, s.z};
        const float radius = std::max(MIN_EXTENT, std::fabs(capsule.radius) * std::max(along[(axis + 1) % 3], along[(axis + 2) % 3]));
        const float cylinder = std::max(0.0f, std::fabs(capsule.height) * along[axis] - 2 * radius);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        return std::make_unique<btCapsuleShape>(radius, cylinder);
    }

    static int GroupOf(const engine::Collider& c, const engine::Rigidbody* rb) {
        if (c.IsTrigger()) return GROUP_TRIGGER;
        return !rb ? GROUP_STATIC : rb->isKinematic ? GROUP_KINEMATIC : GROUP_DYNAMIC;
    }

    void Visit(engine::Collider& c) {
        if (!Live(c)) return;
        const engine::Rigidbody* rb = c.GetAttachedRigidbody();
        const bool dynamic = rb && !rb->isKinematic;
        const int group = GroupOf(c, rb);
        const auto found = _index.find(&c);
        int index = found != _index.end() ? found->second : -1;
        if (index >= 0) {
            Record& r = _records[static_cast<size_t>(index)];
            const bool bodyChanged = r.dynamic != dynamic || (rb != nullptr) != (r.object->getInternalType() == btCollisionObject::CO_RIGID_BODY);
            if (r.collider.Get() != &c || bodyChanged) {
                Remove(index);
                index = -1;
            } else if (r.group != group) {
                if (dynamic) {
                    SwitchTrigger(r, group);  // the engine keeps a falling body's place in the broadphase
                } else {
                    Remove(index);
                    index = -1;
                }
            }
        }
        if (index < 0) {
            index = Make(c, rb, group);
            _pending.push_back({Op::Add, index, btTransform::getIdentity()});
        }
        Record& r = _records[static_cast<size_t>(index)];
        r.seen = _serial;
        const engine::Transform& t = *r.follows;
        if (r.dynamic) {
            // Velocities game code wrote since the engine's last step reach the body at once in
            // the engine as here; the twin's own motion is its own.
            const btVector3 v = Bt(rb->GetVelocity()), w = Bt(rb->GetAngularVelocity());
            if (!(v == r.velocity) || !(w == r.spin)) {
                auto* body = static_cast<btRigidBody*>(r.object.get());
                r.velocity = v;
                r.spin = w;
                body->setLinearVelocity(v);
                body->setAngularVelocity(w);
                body->activate(true);
            }
            if (t.GetVersion() != r.version) {  // moved by game code, not by the engine's step
                r.version = t.GetVersion();
                _pending.push_back({Op::Place, index, PoseOf(t, r.offset)});
            }
        } else {
            const btTransform pose = PoseOf(t, r.offset);
            if (!(pose.getOrigin() == r.pose.getOrigin()) || !(pose.getRotation() == r.pose.getRotation())) {
                r.pose = pose;
                _pending.push_back({Op::Place, index, pose});
            }
        }
    }

    int Make(engine::Collider& c, const engine::Rigidbody* rb, int group) {
        int index;
        if (!_free.empty()) {
            index = _free.back();
            _free.pop_back();
        } else {
            index = static_cast<int>(_records.size());
            _records.emplace_back();
        }
        Record& r = _records[static_cast<size_t>(index)];
        r = Record{};
        r.used = true;
        r.collider = engine::Ref<engine::Collider>(&c);
        r.key = &c;
        r.follows = rb ? rb->GetTransform() : c.GetTransform();
        r.offset = rb ? engine::Vec3{} : c.center;
        r.group = group;
        r.trigger = c.IsTrigger();
        r.dynamic = rb && !rb->isKinematic;
        const engine::Transform& t = *c.GetTransform();
        r.version = r.follows->GetVersion();
        r.pose = PoseOf(*r.follows, r.offset);
        if (const engine::Transform* up = r.follows->GetParent()) {
            r.hasParent = true;
            r.toParent = up->WorldToLocalMatrix();
            r.parentInverse = up->GetRotation().Inverse();
        }
        if (!rb) {
            r.shape = ShapeOf(c, t.GetLossyScale());
            r.object = std::make_unique<btCollisionObject>();
            r.object->setCollisionShape(r.shape.get());
            r.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            r.object->setWorldTransform(r.pose);
        } else {
            // One centred collider on the body's own object is its shape; else a compound, as in the engine.
            const engine::Transform& bt = *rb->GetTransform();
            if (&t == &bt && c.center == engine::Vec3{}) {
                r.shape = ShapeOf(c, bt.GetLossyScale());
            } else {
                r.child = ShapeOf(c, t.GetLossyScale());
                auto compound = std::make_unique<btCompoundShape>(false, 1);
                const engine::Quat inverse = bt.GetRotation().Inverse();
                compound->addChildShape(btTransform(Bt(inverse * t.GetRotation()), Bt(inverse * (t.TransformPoint(c.center) - bt.GetPosition()))),
                                        r.child.get());
                r.shape = std::move(compound);
            }
            const float mass = rb->mass > 0 ? rb->mass : 1e-3f;
            btVector3 inertia(0, 0, 0);
            if (r.dynamic) r.shape->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(r.dynamic ? mass : 0, nullptr, r.shape.get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(r.pose);
            body->setInterpolationWorldTransform(r.pose);
            int flags = body->getCollisionFlags();
            if (!r.dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            body->setCollisionFlags(flags);
            body->updateInertiaTensor();
            body->setDamping(Damping(rb->drag), Damping(rb->angularDrag));
            const bool falls = r.dynamic && rb->useGravity;
            body->setFlags(falls ? (body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (body->getFlags() | BT_DISABLE_WORLD_GRAVITY));
            body->setGravity(falls ? _dynamics.getGravity() : btVector3(0, 0, 0));
            if (r.dynamic) {
                r.velocity = Bt(rb->GetVelocity());
                r.spin = Bt(rb->GetAngularVelocity());
                body->setLinearVelocity(r.velocity);
                body->setAngularVelocity(r.spin);
            }
            r.object = std::move(body);
        }
        r.object->setUserIndex(index);
        _index[&c] = index;
        return index;
    }

    void WakeTouching(const btCollisionObject* object) {
        for (int i = 0; i < _dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = _dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* other = m->getBody0() == object ? m->getBody1() : m->getBody1() == object ? m->getBody0() : nullptr;
            if (other) const_cast<btCollisionObject*>(other)->activate();
        }
    }

    void SwitchTrigger(Record& r, int group) {
        btBroadphaseProxy* proxy = r.object->getBroadphaseHandle();
        r.group = group;
        r.trigger = group == GROUP_TRIGGER;
        int flags = r.object->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        r.object->setCollisionFlags(flags | (r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        if (!proxy) return;  // not added yet: it goes in with its new group
        WakeTouching(r.object.get());
        _broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &_dispatcher);
        proxy->m_collisionFilterGroup = group;
        proxy->m_collisionFilterMask = MaskOf(group);
        r.object->activate(true);
    }

    void Remove(int index) {
        Record& r = _records[static_cast<size_t>(index)];
        if (r.object->getBroadphaseHandle()) {
            WakeTouching(r.object.get());
            _dynamics.removeCollisionObject(r.object.get());
        }
        if (const auto at = _index.find(r.key); at != _index.end() && at->second == index) _index.erase(at);
        std::erase(_moving, index);
        std::erase_if(_pending, [index](const Pending& p) { return p.record == index; });
        r = Record{};
        _free.push_back(index);
    }

    void Apply(const Pending& p) {
        Record& r = _records[static_cast<size_t>(p.record)];
        if (p.op == Op::Add) {
            if (r.object->getInternalType() == btCollisionObject::CO_RIGID_BODY) {
                auto* body = static_cast<btRigidBody*>(r.object.get());
                _dynamics.addRigidBody(body, r.group, MaskOf(r.group));
                body->forceActivationState(r.dynamic ? ACTIVE_TAG : DISABLE_DEACTIVATION);
                body->activate(true);
                if (r.dynamic) _moving.push_back(p.record);
            } else {
                _dynamics.addCollisionObject(r.object.get(), r.group, MaskOf(r.group));
                r.object->forceActivationState(r.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            }
            return;
        }
        if (!r.object->getBroadphaseHandle()) return;  // added in this step at its new pose
        r.object->setWorldTransform(p.pose);
        if (r.dynamic) {
            static_cast<btRigidBody*>(r.object.get())->setInterpolationWorldTransform(p.pose);
            r.object->activate(true);
        }
        _dynamics.updateSingleAabb(r.object.get());
        if (r.group == GROUP_STATIC) WakeTouching(r.object.get());
    }

    void WritePoses() {
        for (int i : _moving) {
            Record& r = _records[static_cast<size_t>(i)];
            if (!r.object->isActive()) continue;
            const btTransform& pose = r.object->getWorldTransform();
            const btVector3& o = pose.getOrigin();
            const btQuaternion q = pose.getRotation();
            const engine::Vec3 position{float(o.x()), float(o.y()), float(o.z())};
            const engine::Quat rotation{float(q.x()), float(q.y()), float(q.z()), float(q.w())};
            if (r.hasParent) {
                r.position = r.toParent.MultiplyPoint3x4(position);
                r.rotation = (r.parentInverse * rotation).Normalized();
            } else {
                r.position = position;
                r.rotation = rotation;
            }
        }
    }

    // The pairs touching now against those of the last step; the new ones are read out.
    void GatherPairs() {
        _current.clear();
        for (int i = 0; i < _dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = _dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            const uint64_t a = static_cast<uint32_t>(m->getBody0()->getUserIndex()), b = static_cast<uint32_t>(m->getBody1()->getUserIndex());
            _current.push_back({std::min(a, b) << 32 | std::max(a, b), i});
        }
        std::sort(_current.begin(), _current.end(), [](const Touch& x, const Touch& y) { return x.pair != y.pair ? x.pair < y.pair : x.manifold < y.manifold; });
        _current.erase(std::unique(_current.begin(), _current.end(), [](const Touch& x, const Touch& y) { return x.pair == y.pair; }), _current.end());
        _events.clear();
        size_t k = 0;
        for (const Touch& t : _current) {
            while (k < _touching.size() && _touching[k].pair < t.pair) ++k;
            if (k < _touching.size() && _touching[k].pair == t.pair) continue;
            const btPersistentManifold& m = *_dispatcher.getManifoldByIndexInternal(t.manifold);
            const btManifoldPoint& p = m.getContactPoint(0);
            _events.push_back({m.getBody0()->getUserIndex(), m.getBody1()->getUserIndex(),
                               (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f, p.m_normalWorldOnB});
        }
        _touching.swap(_current);
    }

    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher{&_config};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _dynamics{&_dispatcher, &_broadphase, &_solver, &_config};
    std::vector<Record> _records;
    std::vector<int> _free, _moving;
    std::unordered_map<const engine::Collider*, int> _index;
    std::vector<Pending> _pending;
    std::vector<Touch> _touching, _current;
    std::vector<Event> _events;
    unsigned _serial = 0;
};

}  // namespace busy

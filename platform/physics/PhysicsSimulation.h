#pragma once

// The Bullet side of PhysicsWorld; only the physics layer includes this.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/TriggerGrid.h"
#include "platform/scene/TransformWatch.h"

namespace stackyard {

class CharacterBody;
class SceneObject;
class Transform;
class PhysicsBody;
class PhysicsWorld;
class DynamicBody;

struct ColliderRecord;
struct BodyRecord;

// What a Bullet collision object stands for (its user pointer).
struct PhysicsProxy {
    ColliderRecord* collider = nullptr;  // none: a body without a solid collider
    BodyRecord* body = nullptr;          // none: static
    bool trigger = false;
    bool dynamic = false;
};

// The collider classes the field check knows without a virtual call.
enum class ColliderClass : uint8_t { Other, Box, Sphere, Capsule };

// The first cache line holds what every step reads of an unmoved collider.
struct alignas(64) ColliderRecord {
    ColliderShape applied;
    bool appliedTrigger = false;
    ColliderClass exactClass = ColliderClass::Other;
    Collider* collider = nullptr;

    uint64_t syncedStamp = 0;
    Transform* ownerTransform = nullptr;  // of the collider's object
    bool moved = false;                   // its transform was listed as changed since the last sync
    uint64_t serial = 0;
    size_t index = 0;  // in PhysicsSimulation::colliders_
    BodyRecord* body = nullptr;
    bool isBodyShape = false;       // the body's rigid body stands for this collider
    bool dirty = true;              // attachment and shape are rebuilt at the next flush
    bool fieldsChanged = false;     // a setter ran since the last step looked
    uint32_t contactsAsSecond = 0;  // contacts listed with an earlier collider
    glm::vec3 appliedScale{1.0f};
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static or moving with a body
    // A static trigger's object stays out of Bullet's world: it has a slot in
    // the simulation's own grid, met only by what moves with a body.
    uint32_t triggerSlot = TriggerGrid::kNone;
    PhysicsProxy proxy;
};

struct BodySettings {
    bool kinematic = false;
    bool character = false;
    bool gravity = true;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool freezeX = false;
    bool freezeY = false;
    bool freezeZ = false;
    bool operator==(const BodySettings&) const = default;
};

struct BodyRecord {
    PhysicsBody* body = nullptr;
    DynamicBody* dynamicBody = nullptr;  // exactly one of these two
    CharacterBody* character = nullptr;
    size_t index = 0;  // in PhysicsSimulation::bodies_
    bool dirty = true;
    bool reshape = false;
    bool inWorld = false;
    BodySettings applied;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btCompoundShape> compound;  // an off-centre shape of a body that tips
    // Where the rigid body stands from the object's origin, in the body's
    // frame: the centre of an off-centre shape used directly.
    glm::vec3 shapeOffset{0.0f};
    std::unique_ptr<btRigidBody> rigid;
    ColliderRecord* shapeCollider = nullptr;
    PhysicsProxy proxy;
    uint64_t syncedStamp = 0;
    bool moved = false;  // its transform was listed as changed since the last sync
    // The placement Bullet and the transform last agreed on; a transform that
    // differs from it was moved by code.
    glm::vec3 agreedPosition{0.0f};
    glm::quat agreedRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// One overlap being reported, keyed by the colliders' serials (first < second).
struct PhysicsContact {
    uint64_t first = 0;
    uint64_t second = 0;
    Collider* a = nullptr;  // the collider with serial `first`
    Collider* b = nullptr;
    bool operator<(const PhysicsContact& other) const {
        return first != other.first ? first < other.first : second < other.second;
    }
    bool SameKey(const PhysicsContact& other) const {
        return first == other.first && second == other.second;
    }
};

// Which pairs the broadphase keeps: never two parts of one body or two static
// colliders; trigger pairs otherwise; solid pairs only where something is dynamic.
class PhysicsPairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;
};

class PhysicsSimulation {
public:
    // Bullet's near pass, for each pair the broadphase keeps.
    static void NearPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                         const btDispatcherInfo& info);

    explicit PhysicsSimulation(PhysicsWorld& owner);
    ~PhysicsSimulation();
    PhysicsSimulation(const PhysicsSimulation&) = delete;
    PhysicsSimulation& operator=(const PhysicsSimulation&) = delete;

    void SetGravity(const glm::vec3& gravity);
    void Step(double step);

    void Add(Collider& collider);
    void Remove(Collider& collider, bool tell);
    void FieldsChanged(Collider& collider);
    void Add(PhysicsBody& body);
    void Remove(PhysicsBody& body);

    bool IsTouching(const Collider& a, const Collider& b) const;
    size_t contactCount() const { return contacts_.size(); }
    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }
    size_t placementsSynced() const { return placementsSynced_; }
    uint64_t staticTriggerQueries() const { return triggerQueries_; }
    uint64_t staticTriggerVisits() const { return staticTriggers_.visits(); }

private:
    static ColliderRecord* Record(const Collider& collider) {
        return static_cast<ColliderRecord*>(collider.record_);
    }
    static BodyRecord* Record(const PhysicsBody& body);
    bool Registered(const Collider& collider, uint64_t serial) const;

    // Which records stand on a watched transform.
    struct Watched {
        std::vector<ColliderRecord*> colliders;
        std::vector<BodyRecord*> bodies;
    };
    void Watch(Transform& transform, ColliderRecord* collider, BodyRecord* body);
    void Unwatch(Transform& transform, ColliderRecord* collider, BodyRecord* body);
    void TakeMoved();

    // Building Bullet's side.
    void MarkDirty(ColliderRecord& record);
    void Flush();
    BodyRecord* FindBody(const Collider& collider) const;
    ColliderRecord* ChooseShape(const BodyRecord& body) const;
    void BuildShape(ColliderRecord& record);
    void BuildObject(ColliderRecord& record);
    void ClearObject(ColliderRecord& record);
    void RebuildBody(BodyRecord& body);
    void ApplySettings(BodyRecord& body);

    // One step.
    void SyncColliders();
    void SyncBodies();
    void WriteBack();
    void MeetStaticTriggers();
    void FindContacts();
    void TellContacts();
    void Tell(const PhysicsContact& contact, bool enter);
    bool TestTriggerPair(const btCollisionObject& a, const btCollisionObject& b);

    PhysicsWorld& owner_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;  // a PhysicsDispatcher
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    PhysicsPairFilter filter_;
    TriggerGrid staticTriggers_;  // items: ColliderRecord
    uint64_t triggerQueries_ = 0;
    // Objects that move with a body: rigid bodies' shapes and attached colliders.
    std::vector<const btCollisionObject*> moving_;
    bool movingStale_ = true;

    // Transforms of colliders and bodies: only those that moved are visited.
    TransformWatch watch_;
    std::unordered_map<const Transform*, Watched> watched_;
    std::vector<Transform*> changed_;
    std::vector<ColliderRecord*> movedColliders_;
    uint64_t seenNewParents_ = 0;

    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<PhysicsContact> contacts_;  // sorted by key
    std::vector<PhysicsContact> found_;     // this step's overlaps
    // This step's trigger overlaps as the static-trigger pass and the near
    // pass find them; the contact pass adds the rest to found_.
    std::vector<PhysicsContact> triggerFound_;
    // The contact whose enter the first collider's object is hearing right now.
    std::optional<PhysicsContact> entering_;
    uint64_t nextSerial_ = 1;
    bool dirty_ = false;
    std::vector<ColliderRecord*> dirtyColliders_;  // each record with `dirty` set, once
    std::vector<ColliderRecord*> fieldsChanged_;   // each with `fieldsChanged` set, once
    size_t ownClasses_ = 0;  // records of ColliderClass::Other: looked at every step
    size_t placementsSynced_ = 0;
};

}  // namespace stackyard

/*
 * Runs a scene's bodies and colliders in a Bullet world and tells components when trigger contacts
 * begin and end. Joining, leaving and changed fields mark records dirty, and Flush turns these
 * into Bullet shapes and objects. Step then takes in transforms moved by code, tests unmoving
 * triggers through a grid outside Bullet, advances the world, writes results back to the
 * transforms and compares the new contacts with the old. Change stamps and agreed placements tell
 * the simulation's own writes from those of code. Bullet holds raw pointers to shapes and records,
 * so objects leave its world before these are freed.
 */
#include "platform/physics/PhysicsSimulation.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <typeinfo>

#include "platform/physics/BoxVolume.h"
#include "platform/physics/CapsuleVolume.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/DynamicBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeOverlap.h"
#include "platform/physics/SphereVolume.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

namespace {

constexpr float kMinExtent = 1e-4f;  // a collider scaled to nothing keeps a sliver of a shape
constexpr float kBoxMargin = 0.04f;
constexpr float kFriction = 0.6f;
// Bullet takes mass 0 to mean a body that cannot be moved, so a mass that is zero, negative or
// tiny is raised to this.
constexpr float kMinMass = 1e-4f;
constexpr float kGroundNormal = 0.5f;  // steeper than 60 degrees is a wall, not ground
constexpr float kGroundGap = 0.02f;

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// glm takes w first, Bullet takes it last; the order of arguments here keeps the two conversions
// inverse.
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// The highest change stamp up an object's parent chain.
uint64_t ChainStamp(const SceneObject& object) {
    // A world placement depends on the parents' transforms too, so a record counts as moved when
    // this exceeds its syncedStamp: own stamp 12 under a parent stamped 40 gives 40, newer than a
    // sync at 35.
    uint64_t stamp = 0;
    for (const SceneObject* node = &object; node; node = node->parent()) {
        stamp = std::max(stamp, node->transform.changeStamp());
    }
    return stamp;
}

bool IsUnder(const SceneObject& object, const SceneObject& ancestor) {
    for (const SceneObject* node = &object; node; node = node->parent()) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

// typeid asks for the exact class where a cast would not: a class derived from BoxVolume counts as
// Other, because it may override HasShape, and KeepsShape skips the virtual call for the three
// known classes.
ColliderClass ClassOf(const Collider& collider) {
    const std::type_info& exact = typeid(collider);
    if (exact == typeid(BoxVolume)) {
        return ColliderClass::Box;
    }
    if (exact == typeid(SphereVolume)) {
        return ColliderClass::Sphere;
    }
    if (exact == typeid(CapsuleVolume)) {
        return ColliderClass::Capsule;
    }
    return ColliderClass::Other;
}

// Whether the collider's fields still give the shape it was built with; the
// classes this layer has are checked in line (the step looks at every collider).
bool KeepsShape(const ColliderRecord& record) {
    const Collider& collider = *record.collider;
    if (collider.isTrigger() != record.appliedTrigger) {
        return false;
    }
    switch (record.exactClass) {
        case ColliderClass::Box:
            return static_cast<const BoxVolume&>(collider).BoxVolume::HasShape(record.applied);
        case ColliderClass::Sphere:
            return static_cast<const SphereVolume&>(collider).SphereVolume::HasShape(
                record.applied);
        case ColliderClass::Capsule:
            return static_cast<const CapsuleVolume&>(collider).CapsuleVolume::HasShape(
                record.applied);
        case ColliderClass::Other:
            break;
    }
    return collider.HasShape(record.applied);
}

const PhysicsProxy* ProxyOf(const btCollisionObject* object) {
    return object ? static_cast<const PhysicsProxy*>(object->getUserPointer()) : nullptr;
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape, const glm::vec3& scale) {
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            const glm::vec3 half =
                glm::max(glm::abs(shape.size) * 0.5f * scale, glm::vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin lies inside the box; it must stay smaller than the box.
            box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1,
            // 3, 2) becomes 1.5.
            const float r = std::abs(shape.radius) * std::max({scale.x, scale.y, scale.z});
            return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
        }
        case ColliderShape::Kind::Capsule: {
            const float r =
                std::max(std::abs(shape.radius) * std::max(scale.x, scale.z), kMinExtent);
            // Bullet's capsule height runs between the cap centres, without the caps. Height 2 and
            // radius 0.5 at scale 1 give a middle part of 1. With x scaled by 3 the radius is 1.5,
            // the middle part is clamped to 0 and the shape is a sphere of that radius, taller
            // than the height asked for.
            const float total = std::abs(shape.height) * scale.y;
            return std::make_unique<btCapsuleShape>(r, std::max(total - 2.0f * r, 0.0f));
        }
    }
    return std::make_unique<btSphereShape>(kMinExtent);
}

TriggerGrid::Box BoxOf(const btCollisionObject& object) {
    btVector3 low;
    btVector3 high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    return {ToGlm(low), ToGlm(high)};
}

// SyncBodies compares this copy of the fields with the one last applied, at each step, which is
// how writes to the plain public fields are noticed. For a character the mass, drag and freeze
// values stay as BodySettings starts them.
BodySettings SettingsOf(const BodyRecord& record) {
    BodySettings s;
    if (const DynamicBody* r = record.dynamicBody) {
        s.kinematic = r->kinematic;
        s.gravity = r->useGravity;
        s.mass = r->mass;
        s.drag = r->drag;
        s.angularDrag = r->angularDrag;
        s.freezeX = r->lockRotationX;
        s.freezeY = r->lockRotationY;
        s.freezeZ = r->lockRotationZ;
    } else {
        s.character = true;
        s.gravity = record.character->useGravity;
    }
    return s;
}

// A character never tips over and a kinematic body turns only as code turns
// it: neither needs its shape hung off the object's origin to turn about it.
bool TurnsOnlyByCode(const BodySettings& settings) {
    return settings.character || settings.kinematic;
}

// Per-second slowing as Bullet's per-step damping factor, which must be in [0, 1).
float Damping(float perSecond) {
    if (!std::isfinite(perSecond) || perSecond <= 0.0f) {
        return 0.0f;
    }
    // Bullet keeps (1 - damping) to the power of the step's seconds, so below the cap this yields
    // exp(-perSecond * seconds) whatever the step length: a drag of 1 gives 0.632, and a step of
    // 0.1 s keeps about 90 percent of the speed. The cap holds the factor below 1 for large drags.
    return std::min(1.0f - std::exp(-perSecond), 0.999f);
}

// The dispatcher, knowing whose pairs it dispatches.
class PhysicsDispatcher : public btCollisionDispatcher {
public:
    PhysicsDispatcher(btCollisionConfiguration* configuration, PhysicsSimulation& simulation)
        : btCollisionDispatcher(configuration), simulation(simulation) {}
    PhysicsSimulation& simulation;
};

}  // namespace

// Bullet asks this when it is about to form a pair; a pair once formed is not asked about again. A
// change to a proxy's trigger, body or dynamic value therefore goes with taking the object out of
// the world and adding it again, as ApplySettings and Flush do.
bool PhysicsPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                                btBroadphaseProxy* proxy1) const {
    const PhysicsProxy* a = ProxyOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
    const PhysicsProxy* b = ProxyOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
    if (!a || !b || a->body == b->body) {
        return false;  // one body's own parts, or two static colliders
    }
    if (a->trigger || b->trigger) {
        return true;
    }
    // Reached by solid pairs: a kinematic body against a static collider or another kinematic one
    // has nothing to push, so the pair is left out.
    return a->dynamic || b->dynamic;
}

PhysicsSimulation::PhysicsSimulation(PhysicsWorld& owner)
    : owner_(owner),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<PhysicsDispatcher>(configuration_.get(), *this)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())) {
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    dispatcher_->setNearCallback(&PhysicsSimulation::NearPair);
    // Static colliders sleep and are left out of the per-step bounds update;
    // the ones code moves are updated one by one.
    world_->setForceUpdateAllAabbs(false);
    SetGravity(owner.gravity());
}

// Clears the back pointers of the colliders and bodies still registered, because they may outlive
// the simulation and a collider's destructor calls into world_ when it is set. Contacts still
// running end without being told.
PhysicsSimulation::~PhysicsSimulation() {
    for (auto& record : colliders_) {
        watch_.Unwatch(*record->ownerTransform);
        ClearObject(*record);
        record->collider->record_ = nullptr;
        record->collider->world_ = nullptr;
    }
    for (auto& record : bodies_) {
        watch_.Unwatch(record->body->transform());
        if (record->inWorld) {
            world_->removeRigidBody(record->rigid.get());
        }
        record->body->record_ = nullptr;
        record->body->world_ = nullptr;
    }
}

BodyRecord* PhysicsSimulation::Record(const PhysicsBody& body) {
    return static_cast<BodyRecord*>(body.record_);
}

bool PhysicsSimulation::Registered(const Collider& collider, uint64_t serial) const {
    return collider.world_ == &owner_ && collider.record_ && Record(collider)->serial == serial;
}

void PhysicsSimulation::SetGravity(const glm::vec3& gravity) {
    world_->setGravity(ToBt(gravity));
}

// ---------------------------------------------------------------------------
// Joining and leaving

void PhysicsSimulation::Watch(Transform& transform, ColliderRecord* collider, BodyRecord* body) {
    Watched& entry = watched_[&transform];
    if (collider) {
        entry.colliders.push_back(collider);
    }
    if (body) {
        entry.bodies.push_back(body);
    }
    // Only one physics world simulates a scene, so no other watch has it.
    watch_.Watch(transform);
}

void PhysicsSimulation::Unwatch(Transform& transform, ColliderRecord* collider, BodyRecord* body) {
    auto it = watched_.find(&transform);
    if (it == watched_.end()) {
        return;
    }
    std::erase(it->second.colliders, collider);
    std::erase(it->second.bodies, body);
    if (it->second.colliders.empty() && it->second.bodies.empty()) {
        watched_.erase(it);
    }
    watch_.Unwatch(transform);
}

void PhysicsSimulation::Add(Collider& collider) {
    if (collider.record_) {
        return;
    }
    if (collider.serial_ == 0) {
        // The number is given once and kept when the collider leaves and joins again, so the order
        // of its contacts does not shift. Zero stands for a collider that has not joined yet.
        collider.serial_ = nextSerial_++;
    }
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->exactClass = ClassOf(collider);
    ownClasses_ += record->exactClass == ColliderClass::Other ? 1 : 0;
    record->ownerTransform = &collider.transform();
    record->serial = collider.serial_;
    record->index = colliders_.size();
    collider.record_ = record.get();
    collider.world_ = &owner_;
    Watch(*record->ownerTransform, record.get(), nullptr);
    dirtyColliders_.push_back(record.get());
    colliders_.push_back(std::move(record));
    dirty_ = true;
}

void PhysicsSimulation::Remove(Collider& collider, bool tell) {
    ColliderRecord* record = Record(collider);
    if (!record) {
        return;
    }
    if (record->isBodyShape) {
        // The body must let go of the shape before it is freed.
        BodyRecord& body = *record->body;
        body.shapeCollider = nullptr;
        record->isBodyShape = false;
        // RebuildBody puts the body on its empty shape at once; the next Flush then looks for
        // another solid collider to take over.
        RebuildBody(body);
        body.reshape = true;
        dirty_ = true;
    }
    ClearObject(*record);
    Unwatch(*record->ownerTransform, record, nullptr);
    if (record->dirty) {
        std::erase(dirtyColliders_, record);
    }
    if (record->fieldsChanged) {
        std::erase(fieldsChanged_, record);
    }
    ownClasses_ -= record->exactClass == ColliderClass::Other ? 1 : 0;
    const bool anyAsSecond = record->contactsAsSecond > 0;
    const size_t index = record->index;
    // The last record fills the gap, so removal does not shift the others, but the moved record's
    // index has to follow. Records live behind unique_ptr, so pointers to them stay valid.
    if (index + 1 != colliders_.size()) {
        colliders_[index] = std::move(colliders_.back());
        colliders_[index]->index = index;
    }
    colliders_.pop_back();
    collider.record_ = nullptr;
    collider.world_ = nullptr;

    // Its contacts, in the order of the list: those with an earlier collider
    // (where it is second) among the contacts of earlier colliders, looked for
    // only when it has any, then its own run of contacts as first.
    const uint64_t serial = collider.serial_;
    std::vector<PhysicsContact> ended;
    // Compares the first serial alone, so the run covers the contacts in which this collider comes
    // first. With contacts (1,5), (2,9), (5,7) and serial 5 the run is (5,7), the scan before it
    // finds (1,5), and contacts_ keeps (2,9).
    const auto run = std::equal_range(
        contacts_.begin(), contacts_.end(), PhysicsContact{serial, 0},
        [](const PhysicsContact& x, const PhysicsContact& y) { return x.first < y.first; });
    if (anyAsSecond) {
        std::copy_if(contacts_.begin(), run.first, std::back_inserter(ended),
                     [serial](const PhysicsContact& contact) { return contact.second == serial; });
    }
    for (auto it = run.first; it != run.second; ++it) {
        ended.push_back(*it);
        if (ColliderRecord* other = Record(*it->b)) {
            --other->contactsAsSecond;
        }
    }
    contacts_.erase(run.first, run.second);
    if (anyAsSecond) {
        std::erase_if(contacts_,
                      [serial](const PhysicsContact& contact) { return contact.second == serial; });
    }
    // Told last, from a copy, when the records and contacts_ no longer hold the collider, because
    // the callbacks may add or remove colliders themselves. A collider being destroyed passes
    // false, and its contacts end silently.
    if (tell) {
        for (const PhysicsContact& contact : ended) {
            Tell(contact, false);
        }
    }
}

void PhysicsSimulation::FieldsChanged(Collider& collider) {
    ColliderRecord* record = Record(collider);
    if (record && !record->fieldsChanged) {
        record->fieldsChanged = true;
        fieldsChanged_.push_back(record);
    }
}

void PhysicsSimulation::Add(PhysicsBody& body) {
    if (body.record_) {
        return;
    }
    auto record = std::make_unique<BodyRecord>();
    record->body = &body;
    record->dynamicBody = CastComponent<DynamicBody>(&body);
    record->character = CastComponent<CharacterBody>(&body);
    if (!record->dynamicBody && !record->character) {
        return;  // no other kinds of body exist
    }
    record->index = bodies_.size();
    record->empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, record->empty.get());
    record->rigid = std::make_unique<btRigidBody>(info);
    record->rigid->setUserPointer(&record->proxy);
    const Transform& transform = body.transform();
    record->agreedPosition = transform.position();
    record->agreedRotation = transform.rotation();
    btTransform placement(ToBt(record->agreedRotation), ToBt(record->agreedPosition));
    record->rigid->setWorldTransform(placement);
    // Bullet reads a kinematic body's velocity off the gap between this transform and the world
    // transform. Left at the origin, a body starting 50 units away would appear to move at 3000
    // units a second in a first step of 1/60 s.
    record->rigid->setInterpolationWorldTransform(placement);
    record->syncedStamp = Transform::lastStamp();
    body.record_ = record.get();
    body.world_ = &owner_;
    Watch(body.transform(), nullptr, record.get());
    // Colliders already simulating on this object or below now move with it.
    for (auto& collider : colliders_) {
        if (IsUnder(collider->collider->sceneObject(), body.sceneObject())) {
            MarkDirty(*collider);
        }
    }
    bodies_.push_back(std::move(record));
    dirty_ = true;
}

void PhysicsSimulation::Remove(PhysicsBody& body) {
    BodyRecord* record = Record(body);
    if (!record) {
        return;
    }
    // Its colliders stay where they are, static, until the next flush decides.
    for (auto& collider : colliders_) {
        if (collider->body == record) {
            ClearObject(*collider);
            collider->isBodyShape = false;
            // Flush follows this pointer to mark a collider's old body for reshaping, and this
            // body's record is about to be freed.
            collider->body = nullptr;
            MarkDirty(*collider);
        }
    }
    if (record->inWorld) {
        world_->removeRigidBody(record->rigid.get());
    }
    Unwatch(body.transform(), nullptr, record);
    const size_t index = record->index;
    if (index + 1 != bodies_.size()) {
        bodies_[index] = std::move(bodies_.back());
        bodies_[index]->index = index;
    }
    bodies_.pop_back();
    body.record_ = nullptr;
    body.world_ = nullptr;
    movingStale_ = true;
}

// ---------------------------------------------------------------------------
// Building Bullet's side

BodyRecord* PhysicsSimulation::FindBody(const Collider& collider) const {
    // Nearest first: the collider's own object, then its parents. A body that is not simulating in
    // this world is passed over, so the colliders under it go to the next body further up, or
    // become static if there is none.
    for (const SceneObject* node = &collider.sceneObject(); node; node = node->parent()) {
        for (const auto& component : node->components()) {
            const PhysicsBody* body = CastComponent<PhysicsBody>(component.get());
            if (body && body->world_ == &owner_ && body->record_) {
                return Record(*body);
            }
        }
    }
    return nullptr;
}

ColliderRecord* PhysicsSimulation::ChooseShape(const BodyRecord& body) const {
    for (const auto& component : body.body->sceneObject().components()) {
        const Collider* collider = CastComponent<Collider>(component.get());
        if (!collider || collider->world_ != &owner_ || !collider->record_) {
            continue;
        }
        ColliderRecord* record = Record(*collider);
        // Uses the body and trigger state last recorded by Flush, so it must run after Flush has
        // gone through the dirty colliders. The component order of the object decides between
        // several solid ones.
        if (record->body == &body && !record->appliedTrigger) {
            return record;
        }
    }
    return nullptr;
}

void PhysicsSimulation::MarkDirty(ColliderRecord& record) {
    if (!record.dirty) {
        record.dirty = true;
        dirtyColliders_.push_back(&record);
    }
    dirty_ = true;
}

// Works in three passes: dirty colliders get a body and a new shape, bodies marked for reshaping
// choose their solid collider, and what did not become a body's shape gets an object of its own.
// The last pass has to wait, because the second one decides which colliders need no object.
void PhysicsSimulation::Flush() {
    if (!dirty_) {
        return;
    }
    dirty_ = false;
    for (auto& body : bodies_) {
        if (body->dirty) {
            body->dirty = false;
            body->reshape = true;
        }
    }
    // Only the listed records, in the order of the records as a full pass meets them.
    const auto byIndex = [](const ColliderRecord* a, const ColliderRecord* b) {
        return a->index < b->index;
    };
    std::sort(dirtyColliders_.begin(), dirtyColliders_.end(), byIndex);
    for (ColliderRecord* recordPtr : dirtyColliders_) {
        ColliderRecord& record = *recordPtr;
        ClearObject(record);
        if (record.isBodyShape) {
            record.isBodyShape = false;
            record.body->shapeCollider = nullptr;
            RebuildBody(*record.body);  // lets go of the shape rebuilt below
        }
        BodyRecord* body = FindBody(*record.collider);
        if (record.body && record.body != body) {
            record.body->reshape = true;
        }
        record.body = body;
        if (body) {
            body->reshape = true;
        }
        BuildShape(record);
    }
    const size_t built = dirtyColliders_.size();
    for (auto& body : bodies_) {
        if (!body->reshape) {
            continue;
        }
        body->reshape = false;
        ColliderRecord* chosen = ChooseShape(*body);
        if (body->shapeCollider != chosen) {
            // The previous shape need not have been dirty: when an earlier component on the object
            // turns from trigger to solid, the body switches to it, and the old shape, still
            // valid, needs an object of its own.
            if (ColliderRecord* previous = body->shapeCollider) {
                previous->isBodyShape = false;
                MarkDirty(*previous);  // now moves along as a collider of its own
            }
            if (chosen) {
                ClearObject(*chosen);
                chosen->isBodyShape = true;
            }
            body->shapeCollider = chosen;
        }
        RebuildBody(*body);
    }
    if (dirtyColliders_.size() != built) {
        std::sort(dirtyColliders_.begin(), dirtyColliders_.end(), byIndex);
    }
    for (ColliderRecord* record : dirtyColliders_) {
        record->dirty = false;
        if (!record->isBodyShape) {
            BuildObject(*record);
        }
    }
    dirtyColliders_.clear();
    dirty_ = false;
}

void PhysicsSimulation::BuildShape(ColliderRecord& record) {
    const Collider& collider = *record.collider;
    record.applied = collider.shape();
    record.appliedTrigger = collider.isTrigger();
    // Absolute, as the size of a shape has no sign. The centre is still placed with the signed
    // scale: a centre of (1, 0, 0) at scale -2 in x lies at -2.
    record.appliedScale = glm::abs(collider.transform().worldScale());
    record.shape = MakeShape(record.applied, record.appliedScale);
    record.proxy = PhysicsProxy{&record, record.body, record.appliedTrigger, false};
    record.syncedStamp = Transform::lastStamp();
}

void PhysicsSimulation::BuildObject(ColliderRecord& record) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(record.shape.get());
    object->setUserPointer(&record.proxy);
    object->setFriction(kFriction);
    int flags = object->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (record.appliedTrigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    if (record.body) {
        // An object carried by a body is kinematic and kept awake, so the world refreshes its
        // bounds during the step; a sleeping static one is skipped there.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        object->forceActivationState(ISLAND_SLEEPING);
    }
    object->setCollisionFlags(flags);
    const Transform& transform = record.collider->transform();
    const glm::quat rotation = transform.rotation();
    const glm::vec3 offset = rotation * (record.applied.center * transform.worldScale());
    object->setWorldTransform(btTransform(ToBt(rotation), ToBt(transform.position() + offset)));
    // A trigger that belongs to no body goes into the grid and stays out of the Bullet world.
    // MeetStaticTriggers tests it against what moves with a body.
    if (!record.body && record.appliedTrigger) {
        record.triggerSlot = staticTriggers_.Insert(BoxOf(*object), &record);
    } else {
        world_->addCollisionObject(object.get());
        movingStale_ = true;  // a static trigger is never among the moving
    }
    record.object = std::move(object);
    record.syncedStamp = Transform::lastStamp();
    ++placementsSynced_;
}

void PhysicsSimulation::ClearObject(ColliderRecord& record) {
    const bool wasStaticTrigger = record.triggerSlot != TriggerGrid::kNone;
    if (wasStaticTrigger) {
        staticTriggers_.Remove(record.triggerSlot);
        record.triggerSlot = TriggerGrid::kNone;
    } else if (record.object) {
        world_->removeCollisionObject(record.object.get());
    }
    if (record.object) {
        record.object.reset();
        movingStale_ = movingStale_ || !wasStaticTrigger;
    }
}

// Gives the rigid body the shape of its chosen collider, or the empty shape if it has none, then
// lets ApplySettings put it back in the world. The order matters: the body leaves the world before
// its shape changes, and the old compound is freed once the rigid body points at the new shape.
void PhysicsSimulation::RebuildBody(BodyRecord& body) {
    btCollisionShape* shape = body.empty.get();
    std::unique_ptr<btCompoundShape> compound;
    glm::vec3 shapeOffset(0.0f);
    if (const ColliderRecord* collider = body.shapeCollider) {
        shape = collider->shape.get();
        if (collider->applied.center != glm::vec3(0.0f)) {
            const glm::vec3 offset =
                collider->applied.center * collider->collider->transform().worldScale();
            if (TurnsOnlyByCode(SettingsOf(body))) {
                // The rigid body stands where its shape is, the object's origin
                // that far behind it.
                shapeOffset = offset;
            } else {
                // Bodies turn about their object's origin; an off-centre shape
                // hangs off it as the one child of a compound.
                compound = std::make_unique<btCompoundShape>(false, 1);
                compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(offset)),
                                        shape);
                shape = compound.get();
            }
        }
    }
    if (body.inWorld) {
        world_->removeRigidBody(body.rigid.get());
        body.inWorld = false;
    }
    body.rigid->setCollisionShape(shape);
    body.compound = std::move(compound);
    // The rigid body's origin means something else when the offset changes, so its placement is
    // worked out again from the last agreed one: an unrotated object at y = 2 with its shape
    // centre 1 above it puts the rigid body at y = 3.
    if (shapeOffset != body.shapeOffset) {
        body.shapeOffset = shapeOffset;
        const btTransform placement(
            ToBt(body.agreedRotation),
            ToBt(body.agreedPosition + body.agreedRotation * body.shapeOffset));
        body.rigid->setWorldTransform(placement);
        body.rigid->setInterpolationWorldTransform(placement);
    }
    movingStale_ = true;
    ApplySettings(body);
}

void PhysicsSimulation::ApplySettings(BodyRecord& body) {
    const BodySettings s = SettingsOf(body);
    btRigidBody& rigid = *body.rigid;
    // Bullet sorts a body by its flags when it is added, so a body that turns kinematic or dynamic
    // has to leave and come back. Its old pairs go too, and the pair filter is asked again with
    // the new proxy.
    if (body.inWorld) {
        world_->removeRigidBody(&rigid);
        body.inWorld = false;
    }
    const float mass =
        s.kinematic ? 0.0f : std::max(std::isfinite(s.mass) ? s.mass : 1.0f, kMinMass);
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = rigid.getCollisionShape();
    // Bullet's empty shape has no inertia to calculate. With zero inertia a body without a shape
    // still falls and moves, but torque does not turn it.
    if (mass > 0.0f && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
        shape->calculateLocalInertia(mass, inertia);
    }
    rigid.setMassProps(mass, inertia);
    // Read after setMassProps, which marks a massless body static; left on, that mark would keep a
    // kinematic body from being treated as a moving one.
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (s.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    rigid.setCollisionFlags(flags);
    rigid.updateInertiaTensor();
    if (s.character) {
        rigid.setAngularFactor(btVector3(0, 0, 0));  // a character never tips over
        // Bullet multiplies the frictions of two touching objects: 0.6 on 0.6 acts as 0.36, while
        // the 0 here makes the product 0 whatever the wall has.
        rigid.setFriction(0.0f);                     // nor sticks to walls it slides along
    } else {
        rigid.setAngularFactor(
            btVector3(s.freezeX ? 0.0f : 1.0f, s.freezeY ? 0.0f : 1.0f, s.freezeZ ? 0.0f : 1.0f));
        rigid.setFriction(kFriction);
    }
    rigid.setRestitution(0.0f);
    rigid.setDamping(Damping(s.drag), Damping(s.angularDrag));
    // SyncBodies sets velocities directly on the rigid body, which does not wake it; a body that
    // Bullet had put to sleep would not follow them.
    rigid.forceActivationState(DISABLE_DEACTIVATION);
    rigid.setFlags(s.gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body.proxy = PhysicsProxy{body.shapeCollider, &body, false, !s.kinematic};
    // A kinematic body with no shape of its own meets nothing and is moved
    // by code alone: Bullet's world would only keep its bounds up to date.
    // The step works out its velocity as the world would.
    body.inWorld = !(s.kinematic && !body.shapeCollider);
    if (body.inWorld) {
        world_->addRigidBody(&rigid);
    }
    // Set after addRigidBody, which can hand out world gravity by itself. It is needed above all
    // for the zero case: a body whose useGravity was switched off still holds the gravity it had.
    rigid.setGravity(s.gravity && !s.kinematic ? world_->getGravity() : btVector3(0, 0, 0));
    body.applied = s;
    movingStale_ = true;
}

// ---------------------------------------------------------------------------
// One step

void PhysicsSimulation::Step(double step) {
    placementsSynced_ = 0;
    Flush();
    SyncColliders();
    // SyncColliders may have marked colliders for new fields, scale or body; they are rebuilt
    // before SyncBodies reads the shape offsets and places the bodies.
    Flush();
    SyncBodies();
    MeetStaticTriggers();
    const auto seconds = static_cast<btScalar>(step);
    // Bodies left out of the world still need their velocity measured. The world measures nothing
    // in a step of almost no length, and neither does this.
    if (!btFuzzyZero(seconds)) {
        for (auto& body : bodies_) {
            if (!body->inWorld) {
                body->rigid->saveKinematicState(seconds);
            }
        }
    }
    // Zero substeps makes Bullet take one step of exactly this length, without splitting it or
    // carrying time over.
    world_->stepSimulation(seconds, 0, seconds);
    // Transforms are written before contacts are told, so the callbacks see where the step left
    // the bodies. Telling comes last because it runs code that may add or remove colliders.
    WriteBack();
    FindContacts();
    TellContacts();
}

void PhysicsSimulation::TakeMoved() {
    watch_.TakeChanged(changed_);
    for (const Transform* transform : changed_) {
        auto it = watched_.find(transform);
        if (it == watched_.end()) {
            continue;
        }
        for (ColliderRecord* record : it->second.colliders) {
            if (!record->moved) {
                record->moved = true;
                movedColliders_.push_back(record);
            }
        }
        for (BodyRecord* body : it->second.bodies) {
            body->moved = true;
        }
    }
}

void PhysicsSimulation::SyncColliders() {
    // Changed fields: the colliders whose setters ran (a field set back to
    // what the world has changes nothing), and every collider of a class of
    // its own, whose fields may be plain.
    for (ColliderRecord* record : fieldsChanged_) {
        record->fieldsChanged = false;
        if (!KeepsShape(*record)) {
            MarkDirty(*record);
        }
    }
    fieldsChanged_.clear();
    if (ownClasses_ > 0) {
        for (const auto& record : colliders_) {
            if (record->exactClass == ColliderClass::Other && !KeepsShape(*record)) {
                MarkDirty(*record);
            }
        }
    }

    // Placements: only colliders whose transform was listed as changed, in
    // the order of the records, as a full pass would meet them.
    TakeMoved();
    // A new parent somewhere may hang a collider on another body.
    const bool newParents = Transform::newParentCount() != seenNewParents_;
    seenNewParents_ = Transform::newParentCount();
    if (movedColliders_.empty()) {
        return;
    }
    std::sort(movedColliders_.begin(), movedColliders_.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->index < b->index; });
    for (ColliderRecord* recordPtr : movedColliders_) {
        ColliderRecord& record = *recordPtr;
        record.moved = false;
        if (record.dirty) {
            continue;  // built again, placement and all, at the next flush
        }
        const Collider& collider = *record.collider;
        if (ChainStamp(collider.sceneObject()) <= record.syncedStamp) {
            continue;  // listed for a change it has already taken in
        }
        if (newParents && FindBody(collider) != record.body) {
            MarkDirty(record);
            continue;
        }
        const Transform& transform = *record.ownerTransform;
        const glm::vec3 scale = transform.worldScale();
        if (glm::abs(scale) != record.appliedScale) {
            if (record.isBodyShape || !record.object) {
                MarkDirty(record);  // the body is rebuilt about its new shape
                continue;
            }
            // Rescaled (a tween, as a rule): a new shape in the same object.
            record.appliedScale = glm::abs(scale);
            std::unique_ptr<btCollisionShape> shape =
                MakeShape(record.applied, record.appliedScale);
            // The object takes the new shape before the old one is freed by the assignment below.
            record.object->setCollisionShape(shape.get());
            record.shape = std::move(shape);
            if (btBroadphaseProxy* proxy = record.object->getBroadphaseHandle()) {
                // Contact points kept from the old size would outlive it.
                broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy,
                                                                            dispatcher_.get());
            }
        }
        record.syncedStamp = Transform::lastStamp();
        if (record.isBodyShape || !record.object) {
            continue;  // the body places itself
        }
        const glm::quat rotation = transform.rotation();
        const glm::vec3 offset = rotation * (record.applied.center * scale);
        record.object->setWorldTransform(
            btTransform(ToBt(rotation), ToBt(transform.position() + offset)));
        // Bounds are kept current in three ways: by the grid for static triggers, by an explicit
        // update for sleeping static solids, and by Bullet's own update during the step for
        // objects carried by a body.
        if (record.triggerSlot != TriggerGrid::kNone) {
            staticTriggers_.Update(record.triggerSlot, BoxOf(*record.object));
        } else if (!record.body) {
            world_->updateSingleAabb(record.object.get());  // asleep: not updated by the step
        }
        ++placementsSynced_;
    }
    movedColliders_.clear();
}

void PhysicsSimulation::SyncBodies() {
    for (auto& bodyPtr : bodies_) {
        BodyRecord& body = *bodyPtr;
        if (const BodySettings settings = SettingsOf(body); !(settings == body.applied)) {
            // Switching between kinematic and dynamic changes how an off-centre shape is attached,
            // as an offset of the rigid body or as the child of a compound, and ApplySettings
            // alone does not touch that.
            if (body.shapeCollider && body.shapeCollider->applied.center != glm::vec3(0.0f) &&
                TurnsOnlyByCode(settings) != TurnsOnlyByCode(body.applied)) {
                RebuildBody(body);  // an off-centre shape hangs off the origin, or no longer
            } else {
                ApplySettings(body);
            }
        }
        btRigidBody& rigid = *body.rigid;
        PhysicsBody& component = *body.body;
        const bool moved = body.moved;
        body.moved = false;
        // The stamp WriteBack takes after its own writes keeps them from being read here as moves
        // made by code.
        if (moved && ChainStamp(component.sceneObject()) > body.syncedStamp) {
            // Moved by code: take the new placement, keep the velocity.
            const Transform& transform = component.transform();
            const glm::vec3 position = transform.position();
            const glm::quat rotation = transform.rotation();
            btTransform placement = rigid.getWorldTransform();
            if (position != body.agreedPosition) {
                if (body.character) {
                    // Put back somewhere, a character does not bring its fall along.
                    const btVector3 v = rigid.getLinearVelocity();
                    rigid.setLinearVelocity(btVector3(v.x(), 0, v.z()));
                }
            }
            // With an offset the origin depends on the rotation as well: an offset of (0, 1, 0)
            // turned 90 degrees about z lies at (-1, 0, 0), though the object itself stayed in
            // place.
            if (position != body.agreedPosition || body.shapeOffset != glm::vec3(0.0f)) {
                placement.setOrigin(ToBt(position + rotation * body.shapeOffset));
            }
            if (rotation != body.agreedRotation) {
                placement.setRotation(ToBt(rotation));
            }
            rigid.setWorldTransform(placement);
            // For a kinematic body the old transform is kept here, because Bullet takes the
            // velocity from the distance between the two: 0.1 units in a step of 1/60 s is 6 units
            // a second. For the others both are set, so a jump made by code leaves no gap.
            if (!body.applied.kinematic) {
                rigid.setInterpolationWorldTransform(placement);
            }
            body.agreedPosition = position;
            body.agreedRotation = rotation;
            body.syncedStamp = Transform::lastStamp();
        }
        if (body.applied.kinematic) {
            continue;  // its velocity comes from how far code moved it
        }
        // Comes before the character's part below, which overwrites x and z with the held
        // horizontal velocity and keeps y. The other way round, an older set velocity would undo a
        // later SetHorizontalVelocity.
        if (component.velocitySet_) {
            rigid.setLinearVelocity(ToBt(component.velocity_));
            component.velocitySet_ = false;
        }
        if (component.angularVelocitySet_) {
            rigid.setAngularVelocity(ToBt(component.angularVelocity_));
            component.angularVelocitySet_ = false;
        }
        if (const CharacterBody* character = body.character) {
            const btVector3 v = rigid.getLinearVelocity();
            rigid.setLinearVelocity(btVector3(character->horizontalVelocity_.x, v.y(),
                                              character->horizontalVelocity_.z));
        } else if (const DynamicBody* r = body.dynamicBody) {
            // Bullet drops applied forces at the end of the step and WriteBack clears the
            // component's sums, so a force has to be given again to go on acting.
            rigid.applyCentralForce(ToBt(r->force_));
            rigid.applyTorque(ToBt(r->torque_));
        }
    }
}

void PhysicsSimulation::WriteBack() {
    for (auto& bodyPtr : bodies_) {
        BodyRecord& body = *bodyPtr;
        const btRigidBody& rigid = *body.rigid;
        PhysicsBody& component = *body.body;
        component.velocity_ = ToGlm(rigid.getLinearVelocity());
        component.angularVelocity_ = ToGlm(rigid.getAngularVelocity());
        if (body.dynamicBody) {
            // Cleared for kinematic bodies too, so that forces they ignored do not pile up and act
            // at once when they turn dynamic.
            body.dynamicBody->force_ = glm::vec3(0.0f);
            body.dynamicBody->torque_ = glm::vec3(0.0f);
        }
        if (body.applied.kinematic) {
            continue;
        }
        const btTransform& placement = rigid.getWorldTransform();
        glm::vec3 position = ToGlm(placement.getOrigin());
        // The rigid body stands at the shape's centre, so the turned offset comes off again: a
        // rigid body at y = 3 with an upright offset of 1 means an object at y = 2.
        if (body.shapeOffset != glm::vec3(0.0f)) {
            position -= ToGlm(placement.getBasis() * ToBt(body.shapeOffset));
        }
        Transform& transform = component.transform();
        if (position != body.agreedPosition) {
            transform.SetPosition(position);
            body.agreedPosition = position;
        }
        if (!body.character) {
            const glm::quat rotation = ToGlm(placement.getRotation());
            if (rotation != body.agreedRotation) {
                transform.SetRotation(rotation);
                body.agreedRotation = rotation;
            }
        }
        body.syncedStamp = Transform::lastStamp();
    }
}

// Static triggers against everything that moves with a body, placed as the
// step starts; Bullet's world never holds them, so unmoving ones cost nothing.
void PhysicsSimulation::MeetStaticTriggers() {
    // The raw pointers in moving_ are gathered again when a body or a carried collider has been
    // built or taken down. Bodies without a shape are left out, having nothing to meet a trigger
    // with.
    if (movingStale_) {
        movingStale_ = false;
        moving_.clear();
        for (const auto& body : bodies_) {
            if (body->shapeCollider && body->inWorld) {
                moving_.push_back(body->rigid.get());
            }
        }
        for (const auto& record : colliders_) {
            if (record->body && record->object) {
                moving_.push_back(record->object.get());
            }
        }
    }
    if (staticTriggers_.empty()) {
        return;
    }
    // The bodies are still where they start the step. Bullet also finds its contacts before it
    // moves bodies, so trigger contacts from the grid and from the world describe the same moment.
    for (const btCollisionObject* mover : moving_) {
        ++triggerQueries_;
        staticTriggers_.Query(BoxOf(*mover), [this, mover](void* item) {
            // Every pair of shapes this layer builds has a yes/no answer.
            TestTriggerPair(*static_cast<const ColliderRecord*>(item)->object, *mover);
        });
    }
}

void PhysicsSimulation::NearPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                 const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const PhysicsProxy* first = ProxyOf(a);
    const PhysicsProxy* second = ProxyOf(b);
    // A trigger pair that already has an algorithm got it from the full test, because the quick
    // one could not tell, and goes on that way.
    if (first && second && (first->trigger || second->trigger) && !pair.m_algorithm &&
        dispatcher.needsCollision(a, b)) {
        // A trigger pair only asks whether the two overlap.
        if (static_cast<PhysicsDispatcher&>(dispatcher).simulation.TestTriggerPair(*a, *b)) {
            return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// False when the pair needs Bullet's full contact to tell.
bool PhysicsSimulation::TestTriggerPair(const btCollisionObject& a, const btCollisionObject& b) {
    const PhysicsProxy* first = ProxyOf(&a);
    const PhysicsProxy* second = ProxyOf(&b);
    // A contact is named by its two colliders and needs a body on at least one side. A body
    // without a shape has no collider to name.
    if (!first->collider || !second->collider || (!first->body && !second->body)) {
        return true;  // never a contact
    }
    const Overlap overlap = ObjectsOverlap(a, b);
    if (overlap == Overlap::Unknown) {
        return false;
    }
    if (overlap == Overlap::Yes) {
        const ColliderRecord* one = first->collider;
        const ColliderRecord* other = second->collider;
        if (other->serial < one->serial) {
            std::swap(one, other);
        }
        triggerFound_.push_back(
            PhysicsContact{one->serial, other->serial, one->collider, other->collider});
    }
    return true;
}

void PhysicsSimulation::FindContacts() {
    found_.swap(triggerFound_);
    triggerFound_.clear();
    for (auto& body : bodies_) {
        if (body->character) {
            body->character->grounded_ = false;
        }
    }
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0) {
            continue;
        }
        const PhysicsProxy* a = ProxyOf(manifold->getBody0());
        const PhysicsProxy* b = ProxyOf(manifold->getBody1());
        if (!a || !b) {
            continue;
        }
        if (!a->trigger && !b->trigger) {
            // Solid on solid: only whether a character stands on something.
            for (const auto& [self, sign] : {std::pair{a, 1.0f}, std::pair{b, -1.0f}}) {
                // What counts is the body's main shape; a solid collider that is carried along has
                // a proxy of its own and cannot ground the character.
                if (!self->body || !self->body->character || self != &self->body->proxy) {
                    continue;
                }
                // A flat floor as body 1 gives a character as body 0 a normal with y = 1. With the
                // sides swapped y reads -1 and the sign turns it back. On a ramp of 45 degrees y
                // is about 0.71, still above the limit of 0.5.
                for (int p = 0; p < points; ++p) {
                    const btManifoldPoint& point = manifold->getContactPoint(p);
                    // The normal points from body 1 to body 0.
                    if (point.getDistance() <= kGroundGap &&
                        sign * point.m_normalWorldOnB.y() > kGroundNormal) {
                        self->body->character->grounded_ = true;
                    }
                }
            }
            continue;
        }
        if (!a->collider || !b->collider || (!a->body && !b->body)) {
            continue;
        }
        bool touching = false;
        for (int p = 0; p < points && !touching; ++p) {
            // Bullet keeps points that are near but still apart; a trigger counts as touched at a
            // distance of 0 or less.
            touching = manifold->getContactPoint(p).getDistance() <= 0.0f;
        }
        if (!touching) {
            continue;
        }
        const ColliderRecord* first = a->collider;
        const ColliderRecord* second = b->collider;
        if (second->serial < first->serial) {
            std::swap(first, second);
        }
        found_.push_back(
            PhysicsContact{first->serial, second->serial, first->collider, second->collider});
    }
    // The set differences and binary searches that follow need a sorted list in which each pair
    // stands once.
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end(),
                             [](const auto& x, const auto& y) { return x.SameKey(y); }),
                 found_.end());
}

void PhysicsSimulation::TellContacts() {
    // Both lists are worked out before anything is told. With (1,2) and (1,3) held and (1,3) and
    // (2,4) found, (1,2) leaves, (2,4) enters, and (1,3) goes on without a call. Ends are told
    // before begins.
    std::vector<PhysicsContact> leaves;
    std::vector<PhysicsContact> enters;
    std::set_difference(contacts_.begin(), contacts_.end(), found_.begin(), found_.end(),
                        std::back_inserter(leaves));
    std::set_difference(found_.begin(), found_.end(), contacts_.begin(), contacts_.end(),
                        std::back_inserter(enters));
    // Each change is committed just before it is told, so calls that disable
    // or move colliders meanwhile see a consistent set.
    for (const PhysicsContact& contact : leaves) {
        auto it = std::lower_bound(contacts_.begin(), contacts_.end(), contact);
        // An earlier callback may have removed one of the colliders, and Remove has then already
        // ended this contact and told it.
        if (it != contacts_.end() && it->SameKey(contact)) {
            contacts_.erase(it);
            if (ColliderRecord* other = Record(*contact.b)) {
                --other->contactsAsSecond;
            }
            Tell(contact, false);
        }
    }
    for (const PhysicsContact& contact : enters) {
        if (!Registered(*contact.a, contact.first) || !Registered(*contact.b, contact.second)) {
            continue;
        }
        auto it = std::lower_bound(contacts_.begin(), contacts_.end(), contact);
        if (it != contacts_.end() && it->SameKey(contact)) {
            continue;
        }
        contacts_.insert(it, contact);
        ++Record(*contact.b)->contactsAsSecond;
        Tell(contact, true);
    }
}

void PhysicsSimulation::Tell(const PhysicsContact& contact, bool enter) {
    auto tellObject = [enter](SceneObject& object, Collider& other) {
        // Gathered first, since a callback may add or remove components while the loop runs. A Ref
        // that no longer gives a component is passed over.
        std::vector<Ref<Component>> targets;
        for (Component* component : object.FindComponents<Component>()) {
            targets.emplace_back(*component);
        }
        for (const Ref<Component>& target : targets) {
            if (Component* component = target.Get()) {
                if (enter) {
                    component->OnOverlapBegin(other);
                } else {
                    component->OnOverlapEnd(other);
                }
            }
        }
    };
    if (!enter) {
        tellObject(contact.a->sceneObject(), *contact.b);
        // Ended while the first side heard its enter: the second side never did.
        if (!(entering_ && entering_->SameKey(contact))) {
            tellObject(contact.b->sceneObject(), *contact.a);
        }
        return;
    }
    entering_ = contact;
    tellObject(contact.a->sceneObject(), *contact.b);
    entering_.reset();
    // The first side's callback may have ended the contact by removing a collider; the second side
    // then hears neither the begin nor the end.
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), contact);
    if (it != contacts_.end() && it->SameKey(contact)) {
        tellObject(contact.b->sceneObject(), *contact.a);
    }
}

bool PhysicsSimulation::IsTouching(const Collider& a, const Collider& b) const {
    // contacts_ stores the lower serial first, so the key is put in that order and the arguments
    // may come either way round. The answer reflects the contacts committed so far, not placements
    // changed since the last step.
    PhysicsContact key{std::min(a.serial_, b.serial_), std::max(a.serial_, b.serial_)};
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key);
    return it != contacts_.end() && it->SameKey(key) && Registered(a, a.serial_) &&
           Registered(b, b.serial_);
}

}  // namespace stackyard

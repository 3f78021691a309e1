/*
 * Builds small physics scenes for tests and records which objects meet in them. A scene owns an
 * engine, the world added to it and one shared journal; the builders create objects in that
 * engine, and the caller then runs frames to make contacts happen. Objects from the general
 * builder carry a probe that appends to the journal in call order, while blocks and runners carry
 * none, so a runner entering a probed trigger "high" leaves the single entry "high+runner".
 */
#pragma once

#include <string>
#include <vector>

#include "platform/physics/BoxVolume.h"
#include "platform/physics/CapsuleVolume.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/DynamicBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereVolume.h"
#include "platform/scene/Engine.h"

namespace stackyard::testing {

// Writes the contact calls its object gets as "object+other" (enter) and
// "object-other" (leave).
class ContactProbe : public Component {
    STACKYARD_COMPONENT(ContactProbe)
public:
    // Borrowed, not owned; while it is null the contact calls are dropped.
    std::vector<std::string>* journal = nullptr;
    void OnOverlapBegin(Collider& other) override { Note('+', other); }
    void OnOverlapEnd(Collider& other) override { Note('-', other); }

private:
    void Note(char sign, const Collider& other) {
        if (journal) {
            journal->push_back(sceneObject().name + sign + other.sceneObject().name);
        }
    }
};

enum class BodyKind { None, Dynamic, Kinematic, Character };

// An engine with a physics world stepping once a frame, and builders for the
// objects the tests need, each filled in before it becomes active.
class PhysicsScene {
public:
    PhysicsScene() {
        // Fixes simulated time per frame whatever the real speed: 60 frames cover 60 * 0.02 = 1.2
        // seconds.
        engine.SetFixedFrameTime(0.02);
        world.SetGravity({0, -9.81f, 0});
    }

    // Must stay declared before the world, whose initializer calls into it.
    Engine engine;
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();
    std::vector<std::string> journal;

    // The shape keeps its component's default size; callers that need another set it on the
    // returned, already active object.
    template <class C = BoxVolume>
    SceneObject& Make(const std::string& name, const glm::vec3& position, bool trigger,
                      BodyKind body = BodyKind::None, SceneObject* parent = nullptr) {
        SceneObject& object = engine.scene.CreateObject(name, parent);
        // Held inactive until position, trigger flag, body and probe are all in place, so it never
        // becomes active half built.
        object.SetActiveFlag(false);
        object.transform.SetPosition(position);
        object.AttachComponent<C>().SetTrigger(trigger);
        AddBody(object, body);
        object.AttachComponent<ContactProbe>().journal = &journal;
        object.SetActiveFlag(true);
        return object;
    }

    // Uses no scene state, so it also serves objects made by hand; those callers do their own
    // deactivating and activating. None adds nothing, leaving a static collider.
    static void AddBody(SceneObject& object, BodyKind body) {
        switch (body) {
            case BodyKind::None:
                break;
            case BodyKind::Dynamic:
                // Keeps the world's gravity from moving the body, so that only the test does.
                object.AttachComponent<DynamicBody>().useGravity = false;
                break;
            case BodyKind::Kinematic:
                object.AttachComponent<DynamicBody>().kinematic = true;
                break;
            case BodyKind::Character:
                object.AttachComponent<CharacterBody>().useGravity = false;
                break;
        }
    }

    // A static solid box.
    SceneObject& Block(const std::string& name, const glm::vec3& center, const glm::vec3& size) {
        SceneObject& object = engine.scene.CreateObject(name);
        object.SetActiveFlag(false);
        object.transform.SetPosition(center);
        object.AttachComponent<BoxVolume>().SetSize(size);
        object.SetActiveFlag(true);
        return object;
    }

    // An upright capsule character standing with its feet at `feet`.
    SceneObject& Runner(const glm::vec3& feet) {
        SceneObject& object = engine.scene.CreateObject("runner");
        object.SetActiveFlag(false);
        object.transform.SetPosition(feet);
        auto& capsule = object.AttachComponent<CapsuleVolume>();
        capsule.SetRadius(0.4f);
        capsule.SetHeight(1.8f);
        // Half the height, so the capsule's bottom sits on the object's origin: 0.9 - 1.8 / 2 = 0,
        // with its top at 1.8.
        capsule.SetCenter({0, 0.9f, 0});
        // Attached directly rather than through AddBody, so the gravity setting stays at the
        // component's default.
        object.AttachComponent<CharacterBody>();
        object.SetActiveFlag(true);
        return object;
    }
};

}  // namespace stackyard::testing

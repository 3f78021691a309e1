#pragma once

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"

namespace stackyard::testing {

// Writes the contact calls its object gets as "object+other" (enter) and
// "object-other" (leave).
class ContactProbe : public Component {
    STACKYARD_COMPONENT(ContactProbe)
public:
    std::vector<std::string>* journal = nullptr;
    void OnTriggerEnter(Collider& other) override { Note('+', other); }
    void OnTriggerLeave(Collider& other) override { Note('-', other); }

private:
    void Note(char sign, const Collider& other) {
        if (journal) {
            journal->push_back(gameObject().name + sign + other.gameObject().name);
        }
    }
};

enum class BodyKind { None, Dynamic, Kinematic, Character };

// An engine with a physics world stepping once a frame, and builders for the
// objects the tests need, each filled in before it becomes active.
class PhysicsScene {
public:
    PhysicsScene() {
        engine.SetFixedFrameTime(0.02);
        world.SetGravity({0, -9.81f, 0});
    }

    Engine engine;
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();
    std::vector<std::string> journal;

    template <class C = BoxCollider>
    GameObject& Make(const std::string& name, const glm::vec3& position, bool trigger,
                     BodyKind body = BodyKind::None, GameObject* parent = nullptr) {
        GameObject& object = engine.scene.CreateObject(name, parent);
        object.SetActive(false);
        object.transform.SetPosition(position);
        object.AddComponent<C>().isTrigger = trigger;
        AddBody(object, body);
        object.AddComponent<ContactProbe>().journal = &journal;
        object.SetActive(true);
        return object;
    }

    static void AddBody(GameObject& object, BodyKind body) {
        switch (body) {
            case BodyKind::None:
                break;
            case BodyKind::Dynamic:
                object.AddComponent<Rigidbody>().useGravity = false;
                break;
            case BodyKind::Kinematic:
                object.AddComponent<Rigidbody>().isKinematic = true;
                break;
            case BodyKind::Character:
                object.AddComponent<CharacterBody>().useGravity = false;
                break;
        }
    }

    // A static solid box.
    GameObject& Block(const std::string& name, const glm::vec3& center, const glm::vec3& size) {
        GameObject& object = engine.scene.CreateObject(name);
        object.SetActive(false);
        object.transform.SetPosition(center);
        object.AddComponent<BoxCollider>().size = size;
        object.SetActive(true);
        return object;
    }

    // An upright capsule character standing with its feet at `feet`.
    GameObject& Runner(const glm::vec3& feet) {
        GameObject& object = engine.scene.CreateObject("runner");
        object.SetActive(false);
        object.transform.SetPosition(feet);
        auto& capsule = object.AddComponent<CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        object.AddComponent<CharacterBody>();
        object.SetActive(true);
        return object;
    }
};

}  // namespace stackyard::testing

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace stackyard {

class Component;
class Engine;

// The live world: root objects, the creation-ordered list of components, and
// everything waiting for its first frame or for destruction.
class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }

    // A new, active, empty object (a root, or a child of `parent`).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Copies `original` (a template or a live object) into the scene with the
    // active flags it has, remapping every reference inside the tree to the copy.
    // What the copy has active is created and activated before this returns.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);

    // Destruction happens at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    // A root object that survives Unload.
    void KeepAcrossScenes(GameObject& object);
    // Destroys every root object not kept across scenes (at the end of the frame).
    void Unload();

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // The first active object with that name, depth-first from the roots.
    GameObject* Find(std::string_view name) const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& root : roots_) {
            auto more = root->GetComponentsInChildren<T>(includeInactive);
            found.insert(found.end(), more.begin(), more.end());
        }
        return found;
    }
    template <class T>
    T* FindComponent() const {
        for (const auto& root : roots_) {
            if (T* found = root->GetComponentInChildren<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    size_t componentCount() const { return live_.size(); }

    // Frame phases, called by the engine.
    void RunFirstFrames();
    void RunFrameCalls();
    void FlushDestroyed();
    // Frees everything without calling anyone (engine shutdown).
    void Teardown();

private:
    friend class GameObject;
    friend class Component;

    void RefreshActive(GameObject& object);
    void ApplyActive(GameObject& object);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component, bool objectLeaving);
    void Retire(GameObject& object);
    void RetireComponent(Component& component);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void Attach(std::unique_ptr<GameObject> object, GameObject* parent);
    static std::unique_ptr<GameObject> CloneTree(
        const GameObject& original, RemapTable& remap,
        std::vector<std::pair<const Component*, Component*>>& pairs);
    void MakeLive(GameObject& object);

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> live_;          // every created component, creation order
    std::vector<Component*> pendingStart_;  // created, first frame not yet run
    std::vector<Ref<GameObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
};

}  // namespace stackyard

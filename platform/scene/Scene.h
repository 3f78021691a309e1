#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ComponentsByType.h"
#include "platform/scene/CreationOrderList.h"
#include "platform/scene/Fields.h"
#include "platform/scene/OneOfAKind.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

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
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Copies `original` (a template or a live object) into the scene with the
    // active flags it has, remapping every reference inside the tree to the copy.
    // What the copy has active is created and activated before this returns.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);

    // Destruction happens at the end of the frame.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    // A root object that survives Unload.
    void KeepAcrossScenes(SceneObject& object);
    // Destroys every root object not kept across scenes (at the end of the frame).
    void Unload();

    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    // The first active object with that name, depth-first from the roots.
    SceneObject* Find(std::string_view name) const;
    // Every component of type T on an active object (enabled or not), in
    // creation order; with `includeInactive`, also those on inactive objects,
    // depth-first from the roots.
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> found;
        if (includeInactive) {
            for (const auto& root : roots_) {
                auto more = root->FindAllInTree<T>(true);
                found.insert(found.end(), more.begin(), more.end());
            }
            return found;
        }
        found.reserve(byType_.Bound<T>());
        byType_.ForEach<T>([&found](T* component) { found.push_back(component); });
        return found;
    }
    // Calls `call(T*)` for what FindComponents<T>() would return, in the same
    // order, without making the list. Components created meanwhile are not
    // visited.
    template <class T, class Call>
    void ForEachComponent(Call&& call) const {
        byType_.ForEach<T>(call);
    }
    template <class T>
    T* FindComponent() const {
        for (const auto& root : roots_) {
            if (T* found = root->FindInTree<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    // "The one T of this scene", for the game's managers: a component claims
    // it as it is created; a second one in the same scene is refused (false)
    // and the claim frees itself when the holder is destroyed.
    template <class T>
    bool ClaimTheOne(T& component) {
        return theOnes_.Claim(component);
    }
    template <class T>
    T* TheOne() const {
        return theOnes_.Get<T>();
    }

    size_t componentCount() const { return live_.size(); }
    // Rises with every change to a watched object (SceneObject::Watch).
    uint64_t watchedChanges() const { return watchedChanges_; }
    // Rises whenever an object changes parent or a live object gains or loses
    // a component: an answer found up or down the hierarchy holds while this
    // stays the same.
    uint64_t hierarchyChanges() const { return hierarchyChanges_; }

    // Frame phases, called by the engine.
    void RunFirstFrames();
    void RunFrameCalls();
    void FlushDestroyed();
    // Frees everything without calling anyone (engine shutdown).
    void Teardown();

private:
    friend class SceneObject;
    friend class Component;

    void RefreshActive(SceneObject& object);
    void ApplyActive(SceneObject& object);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component, bool objectLeaving);
    // Whether the component belongs on the frame-call list: active, started,
    // with an OnFrame and wanting it now.
    static bool TakesFrameCalls(const Component& component);
    void FrameCallsChanged(Component& component);
    void Retire(SceneObject& object);
    void RetireComponent(Component& component);
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    void Attach(std::unique_ptr<SceneObject> object, SceneObject* parent);
    static std::unique_ptr<SceneObject> CloneTree(
        const SceneObject& original, RemapTable& remap,
        std::vector<std::pair<const Component*, Component*>>& pairs);
    void MakeLive(SceneObject& object);
    void NoteChangeTo(const SceneObject* object) {
        if (object && object->watched_) {
            ++watchedChanges_;
        }
    }

    Engine& engine_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> live_;  // every created component, creation order
    ComponentsByType byType_;       // the same, by class
    // Active and waiting for their first frame; active, started and with a
    // frame call they want now. Kept up to date as components change, so a frame phase
    // visits only the components it calls.
    CreationOrderList firstFrames_;
    CreationOrderList frameCalls_;
    uint64_t createdCount_ = 0;
    uint64_t watchedChanges_ = 0;
    uint64_t hierarchyChanges_ = 0;
    std::vector<Ref<SceneObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    OneOfAKind theOnes_;
};

}  // namespace stackyard

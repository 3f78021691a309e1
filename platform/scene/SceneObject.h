#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/Transform.h"

namespace stackyard {

class ComponentType;
class Scene;

// A node of the scene (or of a template): name, tag, active flag, transform,
// ordered children and components. Children and components are owned here.
class SceneObject final : public Entity {
public:
    explicit SceneObject(std::string name = "SceneObject");
    ~SceneObject() override;

    std::string name;
    std::string tag;  // empty: no tag
    Transform transform{*this};

    bool activeFlag() const { return activeFlag_; }
    // Rises whenever any object's own active flag changes or an object goes
    // away: what reads flags of many objects can tell that none changed.
    static uint64_t flagChanges() { return flagChanges_; }
    // True for a live object whose own flag and every ancestor's flag are set.
    bool activeInTree() const { return activeInTree_; }
    void SetActiveFlag(bool active);
    bool HasTag(std::string_view other) const { return tag == other; }

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject* GetChild(int index) const;
    int SiblingIndex() const;
    // Moves this object under `newParent` (nullptr: the scene root). With
    // `keepWorld` the world placement stays as it was.
    void SetParent(SceneObject* newParent, bool keepWorld = true);
    // A new child; live when this object is live, created and activated at once
    // when it is active.
    SceneObject& AddChild(std::string childName);

    template <class T>
    T& AttachComponent() {
        return static_cast<T&>(AttachComponent(std::make_unique<T>()));
    }
    Component& AttachComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* FindComponent() const {
        for (const auto& component : components_) {
            if (!component->dying_) {
                if (T* typed = As<T>(component.get())) {
                    return typed;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> found;
        CollectComponents(found, false, true);
        return found;
    }
    // This object first, then its descendants depth-first in child order.
    template <class T>
    T* FindInTree(bool includeInactive = false) const {
        if (!includeInactive && !activeInTree_) {
            return nullptr;
        }
        if (T* own = FindComponent<T>()) {
            return own;
        }
        for (const auto& child : children_) {
            if (T* found = child->FindInTree<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAllInTree(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectComponents(found, includeInactive, false);
        return found;
    }
    template <class T>
    T* FindInAncestors() const {
        for (const SceneObject* node = this; node; node = node->parent_) {
            if (T* found = node->FindComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    // nullptr for objects of a template.
    Scene* scene() const { return scene_; }
    bool isLive() const { return scene_ != nullptr; }
    bool destroyPending() const { return destroyPending_; }
    bool retired() const { return retired_; }

    // Marks the object watched: from then on every change to its active flag,
    // its children (added, moved away, destroyed) or its components (attached,
    // enabled or disabled, destroyed) moves its scene's watchedChanges() on.
    // The UI watches its widgets so to know when it must lay out again.
    void Watch() { watched_ = true; }
    bool watched() const { return watched_; }

private:
    static inline uint64_t flagChanges_ = 0;  // one frame loop runs on one thread
    friend class Scene;
    friend class Template;

    template <class T>
    static T* As(Component* component) {
        return CastComponent<T>(component);
    }

    template <class T>
    void CollectComponents(std::vector<T*>& found, bool includeInactive, bool selfOnly) const {
        if (!selfOnly && !includeInactive && !activeInTree_) {
            return;
        }
        for (const auto& component : components_) {
            if (!component->dying_) {
                if (T* typed = As<T>(component.get())) {
                    found.push_back(typed);
                }
            }
        }
        if (!selfOnly) {
            for (const auto& child : children_) {
                child->CollectComponents(found, includeInactive, false);
            }
        }
    }

    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeFlag_ = true;
    bool activeInTree_ = false;
    bool destroyPending_ = false;
    bool keepAcrossScenes_ = false;
    bool retired_ = false;  // destruction under way
    bool watched_ = false;
};

template <class T>
T* Component::FindComponent() const {
    return object_->FindComponent<T>();
}
template <class T>
T* Component::FindInTree(bool includeInactive) const {
    return object_->FindInTree<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::FindAllInTree(bool includeInactive) const {
    return object_->FindAllInTree<T>(includeInactive);
}

}  // namespace stackyard

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Entity.h"
#include "platform/scene/Transform.h"

namespace stackyard {

class ComponentType;
class Scene;

// A node of the scene (or of a template): name, tag, active flag, transform,
// ordered children and components. Children and components are owned here.
class GameObject final : public Entity {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    Transform transform{*this};

    bool activeSelf() const { return activeSelf_; }
    // True for a live object whose own flag and every ancestor's flag are set.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view other) const { return tag == other; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* GetChild(int index) const;
    int SiblingIndex() const;
    // Moves this object under `newParent` (nullptr: the scene root). With
    // `keepWorld` the world placement stays as it was.
    void SetParent(GameObject* newParent, bool keepWorld = true);
    // A new child; live when this object is live, created and activated at once
    // when it is active.
    GameObject& AddChild(std::string childName);

    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(std::make_unique<T>()));
    }
    Component& AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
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
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        CollectComponents(found, false, true);
        return found;
    }
    // This object first, then its descendants depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectComponents(found, includeInactive, false);
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* node = this; node; node = node->parent_) {
            if (T* found = node->GetComponent<T>()) {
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

private:
    friend class Scene;
    friend class Template;

    // The exact class is checked first: far cheaper than a cast through the
    // hierarchy, and by far the commonest case.
    template <class T>
    static T* As(Component* component) {
        if constexpr (std::is_base_of_v<Component, T>) {
            if (typeid(*component) == typeid(T)) {
                return static_cast<T*>(component);
            }
        }
        return dynamic_cast<T*>(component);
    }

    template <class T>
    void CollectComponents(std::vector<T*>& found, bool includeInactive, bool selfOnly) const {
        if (!selfOnly && !includeInactive && !activeInHierarchy_) {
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

    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool keepAcrossScenes_ = false;
    bool retired_ = false;  // destruction under way
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return object_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace stackyard

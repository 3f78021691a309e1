/*
 * Changes a node's flag, its place in the tree, its children and its components, and passes each
 * such change of a live object on to its scene. Ownership and links are settled before the scene
 * is asked to act, because component callbacks may look at the tree. Flag and tree changes end in
 * Scene::RefreshActive, while a new component goes straight to ActivateComponent.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace stackyard {

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {}

SceneObject::~SceneObject() {
    // Children and components go first, while this object is still whole.
    children_.clear();
    components_.clear();
    // Descendants count themselves too, as their own destructors have run by now.
    ++flagChanges_;
}

// In a template only the flag is stored. In a scene, setting it under an inactive parent triggers
// no component calls; those come when the parent turns active.
void SceneObject::SetActiveFlag(bool active) {
    if (activeFlag_ == active) {
        return;
    }
    activeFlag_ = active;
    ++flagChanges_;
    if (scene_) {
        scene_->NoteChangeTo(this);
        scene_->RefreshActive(*this);
    }
}

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) {
        return nullptr;
    }
    return children_[static_cast<size_t>(index)].get();
}

int SceneObject::SiblingIndex() const {
    // A root reports 0 whatever its place among the roots.
    if (!parent_) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent_) {
        return;
    }
    for (SceneObject* node = newParent; node; node = node->parent_) {
        if (node == this) {
            return;  // would make a cycle
        }
    }
    if (newParent && newParent->scene_ != scene_) {
        return;  // templates and the scene never share objects
    }
    // Taken before the move, while these still follow from the old parent.
    const glm::vec3 worldPosition = transform.position();
    const glm::quat worldRotation = transform.rotation();
    const glm::vec3 worldScale = transform.worldScale();

    if (scene_) {
        scene_->NoteChangeTo(this);
        scene_->NoteChangeTo(parent_);
        scene_->NoteChangeTo(newParent);
        ++scene_->hierarchyChanges_;
    }
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& child) { return child.get() == this; });
        // Taking ownership first leaves an empty entry to erase; otherwise the erase would destroy
        // this object.
        self = std::move(*it);
        siblings.erase(it);
    } else if (scene_) {
        self = scene_->Detach(*this);
    } else {
        return;  // a template's root stays where it is
    }
    parent_ = nullptr;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->Attach(std::move(self), nullptr);
    }
    transform.MarkNewParent();  // the world placement follows the new parent
    if (keepWorld) {
        transform.SetPosition(worldPosition);
        transform.SetRotation(worldRotation);
        const glm::vec3 parentScale = parent_ ? parent_->transform.worldScale() : glm::vec3(1.0f);
        glm::vec3 local = worldScale;
        for (int axis = 0; axis < 3; ++axis) {
            // With a world scale of 6 under a parent scale of 2, the local scale becomes 3. On an
            // axis where the parent's scale is 0 there is nothing to divide by, and the world
            // value is used as it is.
            if (parentScale[axis] != 0.0f) {
                local[axis] = worldScale[axis] / parentScale[axis];
            }
        }
        transform.SetLocalScale(local);
    }
    if (scene_) {
        // activeInTree_ still holds the state from the old place, so a move between two active
        // parents makes no component calls.
        scene_->RefreshActive(*this);
    }
}

SceneObject& SceneObject::AddChild(std::string childName) {
    auto child = std::make_unique<SceneObject>(std::move(childName));
    SceneObject& ref = *child;
    // Parent and scene are set before the refresh, which derives the child's state from its
    // parent's.
    child->parent_ = this;
    child->scene_ = scene_;
    children_.push_back(std::move(child));
    if (scene_) {
        scene_->NoteChangeTo(this);
        scene_->RefreshActive(ref);
    }
    return ref;
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    component->object_ = this;
    components_.push_back(std::move(component));
    if (scene_) {
        scene_->NoteChangeTo(this);
        ++scene_->hierarchyChanges_;
    }
    // On an inactive object the component just waits, and ApplyActive creates it when the object
    // turns active.
    if (scene_ && activeInTree_) {
        scene_->ActivateComponent(ref);
    }
    return ref;
}

}  // namespace stackyard

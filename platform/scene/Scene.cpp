/*
 * Owns the trees of live objects and decides when their components are created, activated, given a
 * first frame, called per frame and destroyed. Changes of flag or parent go through RefreshActive
 * into ApplyActive, which compares the stored active state with the wanted one and hands the
 * difference to DeactivateComponent and ActivateComponent. These keep the first-frame and
 * frame-call lists in step, so the frame phases just walk them. Destroy merely queues;
 * FlushDestroyed retires what was queued, drops it from the bare-pointer lists and then frees it,
 * in that order.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/routines/RoutineScheduler.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {

// Pre-order walk from a node whose own flag or parent changed: records which
// objects enter and which leave the active hierarchy.
void CollectChanges(SceneObject& node, bool parentActive, std::vector<SceneObject*>& on,
                    std::vector<SceneObject*>& off);

}  // namespace

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() {
    Teardown();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    // The child joins the parent's own scene, since AddChild takes the scene pointer from the
    // parent.
    if (parent) {
        return parent->AddChild(std::move(name));
    }
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject& ref = *object;
    object->scene_ = this;
    roots_.push_back(std::move(object));
    RefreshActive(ref);
    return ref;
}

// Builds the copy without a scene, so none of its components run yet. Their fields stay as
// create() made them; the pairs let Instantiate fill them once remap knows the whole tree. A
// reference from the first child to the second could not be remapped any earlier.
std::unique_ptr<SceneObject> Scene::CloneTree(
    const SceneObject& original, RemapTable& remap,
    std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto copy = std::make_unique<SceneObject>(original.name);
    remap.Add(original, *copy);
    copy->tag = original.tag;
    copy->activeFlag_ = original.activeFlag_;
    copy->transform.SetLocalPosition(original.transform.localPosition());
    copy->transform.SetLocalRotation(original.transform.localRotation());
    copy->transform.SetLocalScale(original.transform.localScale());
    copy->components_.reserve(original.components_.size());
    for (const auto& component : original.components_) {
        if (component->dying_) {
            continue;
        }
        std::unique_ptr<Component> made = component->type().create();
        made->object_ = copy.get();
        // The enabled flag is carried over, but not whether the original was created, active or
        // started: the copy goes through those stages itself.
        made->enabled_ = component->enabled_;
        remap.Add(*component, *made);
        pairs.emplace_back(component.get(), made.get());
        copy->components_.push_back(std::move(made));
    }
    copy->children_.reserve(original.children_.size());
    for (const auto& child : original.children_) {
        if (child->retired_) {
            continue;
        }
        std::unique_ptr<SceneObject> childCopy = CloneTree(*child, remap, pairs);
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

void Scene::MakeLive(SceneObject& object) {
    object.scene_ = this;
    for (const auto& child : object.children_) {
        MakeLive(*child);
    }
}

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
    RemapTable remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    remap.Reserve(32);
    pairs.reserve(32);
    std::unique_ptr<SceneObject> copy = CloneTree(original, remap, pairs);
    // Fields are filled before RefreshActive, because OnCreate and OnActivate run inside it and
    // would otherwise see them uncopied.
    for (const auto& [from, to] : pairs) {
        from->type().CopyFields(*to, *from, remap);
    }
    SceneObject& ref = *copy;
    MakeLive(ref);
    // A parent that belongs to a template or to another scene is ignored, and the copy becomes a
    // root.
    Attach(std::move(copy), parent && parent->scene_ == this ? parent : nullptr);
    RefreshActive(ref);
    return ref;
}

void Scene::Attach(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    NoteChangeTo(parent);
    object->parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
}

// Hands ownership to the caller and leaves activeInTree_ alone, so a later refresh can compare the
// old state with the new place. Returns null when the owner's list lacks the object.
std::unique_ptr<SceneObject> Scene::Detach(SceneObject& object) {
    NoteChangeTo(object.parent_);
    NoteChangeTo(&object);
    auto& owner = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(owner.begin(), owner.end(),
                           [&object](const auto& entry) { return entry.get() == &object; });
    if (it == owner.end()) {
        return nullptr;
    }
    std::unique_ptr<SceneObject> detached = std::move(*it);
    owner.erase(it);
    detached->parent_ = nullptr;
    return detached;
}

namespace {
// Passes the newly computed state down, as the stored flags are not written yet. When a parent is
// switched off and its child's own flag was off already, the parent lands in `off` and the child,
// inactive before and after, in neither list.
void CollectChanges(SceneObject& node, bool parentActive, std::vector<SceneObject*>& on,
                    std::vector<SceneObject*>& off) {
    const bool now = parentActive && node.activeFlag() && !node.retired();
    if (now != node.activeInTree()) {
        (now ? on : off).push_back(&node);
    }
    for (const auto& child : node.children()) {
        CollectChanges(*child, now, on, off);
    }
}
}  // namespace

// Keeps an object under destruction from becoming active again. Retire has set retired_ by the
// time it needs the walk, so it calls ApplyActive directly.
void Scene::RefreshActive(SceneObject& object) {
    if (!object.retired_) {
        ApplyActive(object);
    }
}

void Scene::ApplyActive(SceneObject& object) {
    // A root has no parent to hold it back, so its own flag decides.
    const bool parentActive = object.parent_ ? object.parent_->activeInTree_ : true;
    std::vector<SceneObject*> on;
    std::vector<SceneObject*> off;
    CollectChanges(object, parentActive, on, off);
    if (on.empty() && off.empty()) {
        return;
    }
    // Flags first, so every call below sees the hierarchy as it now stands.
    for (SceneObject* node : on) {
        node->activeInTree_ = true;
    }
    for (SceneObject* node : off) {
        node->activeInTree_ = false;
    }
    for (SceneObject* node : off) {
        // Walks by index and reads the size anew, since a callback may attach components and move
        // the vector's storage. The flag is tested again because a callback may have switched the
        // object back on, and that nested call has then dealt with the components itself.
        for (size_t i = 0; i < node->components_.size(); ++i) {
            if (!node->activeInTree_) {
                DeactivateComponent(*node->components_[i], true);
            }
        }
    }
    for (SceneObject* node : on) {
        for (size_t i = 0; i < node->components_.size(); ++i) {
            if (node->activeInTree_) {
                ActivateComponent(*node->components_[i]);
            }
        }
    }
}

// Creates the component the first time its object is active, even if it is disabled; enabled_
// matters only for the second half, which makes it active.
void Scene::ActivateComponent(Component& component) {
    if (component.dying_) {
        return;
    }
    if (!component.created_) {
        component.created_ = true;
        component.creationOrder_ = ++createdCount_;
        live_.push_back(&component);
        byType_.Add(component);
        component.OnCreate();
    }
    // Tested afresh after OnCreate, which may have disabled the component, switched its object off
    // or, through a nested call, made it active already. Without the active_ test OnActivate would
    // then run twice.
    if (component.object_->activeInTree_ && component.enabled_ && !component.active_ &&
        !component.dying_) {
        component.active_ = true;
        if (!component.started_) {
            firstFrames_.Insert(component);
        } else if (TakesFrameCalls(component)) {
            frameCalls_.Insert(component);
        }
        component.OnActivate();
    }
}

void Scene::DeactivateComponent(Component& component, bool objectLeaving) {
    if (objectLeaving) {
        // Leaving the active hierarchy ends the routines running on the component;
        // merely disabling it does not.
        engine_.routines.StopAll(component);
    }
    if (component.active_) {
        // Read before active_ is cleared: TakesFrameCalls is false for an inactive component, and
        // the entry would stay on the list.
        const bool onFrameCalls = TakesFrameCalls(component);
        component.active_ = false;
        if (!component.started_) {
            firstFrames_.Remove(component);
        } else if (onFrameCalls) {
            frameCalls_.Remove(component);
        }
        component.OnDeactivate();
    }
}

bool Scene::TakesFrameCalls(const Component& component) {
    return component.active_ && component.started_ && component.wantsFrameCalls_ &&
           component.type().hasFrameCall;
}

// Expects wantsFrameCalls_ to hold the new value already. An inactive or unstarted component needs
// nothing here, as ActivateComponent or RunFirstFrames reads the wish when its turn comes.
void Scene::FrameCallsChanged(Component& component) {
    if (!component.active_ || !component.started_ || !component.type().hasFrameCall) {
        return;
    }
    if (component.wantsFrameCalls_) {
        frameCalls_.Insert(component);
    } else {
        frameCalls_.Remove(component);
    }
}

void Scene::RunFirstFrames() {
    // Components that become active during the pass start in it when their
    // turn is still to come; those created during it start after the others.
    firstFrames_.ForEach([this](Component& component) {
        if (component.started_ || !component.active_) {
            return;
        }
        // Marked started and listed before the callback. A component that disables itself in
        // OnFirstFrame is then taken off the frame-call list, because DeactivateComponent picks
        // the list by started_.
        component.started_ = true;
        if (TakesFrameCalls(component)) {
            frameCalls_.Insert(component);
        }
        component.OnFirstFrame();
    });
    firstFrames_.RemoveIf(
        [](const Component* component) { return component->started_ || !component->active_; });
}

void Scene::RunFrameCalls() {
    // Components created during this pass have not had their first frame yet,
    // so they are not on the list.
    // Everything on it is active and started: leaving either state takes a
    // component off at once.
    frameCalls_.ForEach([](Component& component) { component.OnFrame(); });
}

void Scene::Destroy(SceneObject& object) {
    if (!object.scene_ || object.destroyPending_) {
        return;
    }
    object.destroyPending_ = true;
    pendingObjects_.emplace_back(object);
}

void Scene::Destroy(Component& component) {
    if (!component.object_ || !component.object_->scene_ || component.dying_) {
        return;
    }
    // Components carry no pending mark, so two calls queue two entries; FlushDestroyed retires the
    // first and finds dying_ set at the second.
    pendingComponents_.emplace_back(component);
}

// Marks the root because Unload looks at roots alone, so the whole tree around the object
// survives. The mark stays on that root if the object is moved elsewhere later.
void Scene::KeepAcrossScenes(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_) {
        root = root->parent_;
    }
    root->keepAcrossScenes_ = true;
}

void Scene::Unload() {
    for (const auto& root : roots_) {
        if (!root->keepAcrossScenes_) {
            // This only queues, so roots_ does not change under the loop.
            Destroy(*root);
        }
    }
}

// Pushes in reverse so that the first entry is popped first. With roots A and B, and A holding A1
// and A2, the order is A, A1, A2, B.
SceneObject* Scene::Find(std::string_view name) const {
    std::vector<SceneObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        stack.push_back(it->get());
    }
    while (!stack.empty()) {
        SceneObject* node = stack.back();
        stack.pop_back();
        // Skipping the node skips its subtree too, as its children are not pushed.
        if (!node->activeInTree_) {
            continue;
        }
        if (node->name == name) {
            return node;
        }
        for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    return nullptr;
}

void Scene::RetireComponent(Component& component) {
    if (component.dying_) {
        return;
    }
    NoteChangeTo(component.object_);
    ++hierarchyChanges_;
    // Passing true stops the component's routines even when it was disabled and so had nothing to
    // deactivate.
    DeactivateComponent(component, true);
    component.dying_ = true;
    // A component whose object was never active has not had OnCreate, so it gets no OnDispose
    // either.
    if (component.created_) {
        byType_.NoteDying(component);
        component.OnDispose();
    }
}

void Scene::Retire(SceneObject& object) {
    if (object.retired_) {
        return;
    }
    // Leave the active hierarchy first, with the usual deactivation calls.
    NoteChangeTo(&object);
    NoteChangeTo(object.parent_);
    object.destroyPending_ = true;
    // Must precede ApplyActive: CollectChanges counts a retired node as inactive, which takes the
    // whole subtree out of the active hierarchy.
    object.retired_ = true;
    ApplyActive(object);
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* node = stack.back();
        stack.pop_back();
        // The whole subtree is marked before the first OnDispose below, so a callback that sets a
        // descendant's flag cannot reactivate it.
        node->retired_ = true;
        order.push_back(node);
        for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    for (SceneObject* node : order) {
        for (size_t i = 0; i < node->components_.size(); ++i) {
            RetireComponent(*node->components_[i]);
        }
    }
}

void Scene::FlushDestroyed() {
    // Callbacks may ask for more destruction. Swapping the queues out lets such requests gather in
    // empty ones, and the loop goes on until a round leaves none.
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        std::vector<Ref<SceneObject>> objects;
        objects.swap(pendingObjects_);
        std::vector<Ref<Component>> components;
        components.swap(pendingComponents_);

        std::vector<SceneObject*> retired;
        for (const auto& ref : objects) {
            // If a parent is queued ahead of its child, retiring the parent marks the child as
            // well, and the child is passed over here.
            if (SceneObject* object = ref.Get(); object && !object->retired_) {
                Retire(*object);
                retired.push_back(object);
            }
        }
        std::vector<Component*> retiredComponents;
        for (const auto& ref : components) {
            if (Component* component = ref.Get(); component && !component->dying_) {
                RetireComponent(*component);
                retiredComponents.push_back(component);
            }
        }

        // These lists hold bare pointers, so the dying entries must go before the memory does.
        std::erase_if(live_, [](const Component* c) { return c->dying_; });
        byType_.RemoveDying();

        // Runs before the objects are freed, since both the component and its object_ are read
        // here.
        for (Component* component : retiredComponents) {
            if (component->object_->retired_) {
                continue;  // goes with its object
            }
            auto& list = component->object_->components_;
            std::erase_if(list, [component](const auto& c) { return c.get() == component; });
        }
        for (SceneObject* object : retired) {
            // A retired object under a retired parent goes with the parent.
            if (!object->parent_ || !object->parent_->retired_) {
                std::unique_ptr<SceneObject> freed = Detach(*object);
                freed.reset();
            }
        }
    }
}

// Empties the lists that point into the trees before freeing the trees. A repeated call, such as
// the destructor's after an earlier Teardown, finds everything empty.
void Scene::Teardown() {
    theOnes_.Clear();
    pendingObjects_.clear();
    pendingComponents_.clear();
    live_.clear();
    byType_.Clear();
    firstFrames_.Clear();
    frameCalls_.Clear();
    roots_.clear();
}

}  // namespace stackyard

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/routines/RoutineRunner.h"

namespace stackyard {

class AuthoredCheck;
class Collider;
class ComponentType;
class Engine;
class SceneObject;
class Routine;
class RoutineHandle;
class Scene;
class Transform;

// Behaviour attached to a scene object. The engine calls it at fixed moments:
//   OnCreate      the first time its object is active in the hierarchy
//   OnActivate    each time it becomes active and enabled (after OnCreate)
//   OnFirstFrame  once, before its first OnFrame
//   OnFrame       every frame while active and enabled, in creation order
//   OnOverlapBegin / OnOverlapEnd   contacts of trigger volumes
//   OnDeactivate  when its object leaves the active hierarchy or it is disabled
//   OnDispose     when it is destroyed, if it was ever created
class Component : public RoutineRunner {
public:
    Component() = default;
    ~Component() override;

    virtual const ComponentType& type() const = 0;

    SceneObject& sceneObject() const { return *object_; }
    Transform& transform() const;
    // Only valid for components in a live scene (not in templates).
    Scene& scene() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool receivesCalls() const { return active_; }
    // False while the component has taken itself off the frame pass.
    bool wantsFrameCalls() const { return wantsFrameCalls_; }

    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnOverlapBegin(Collider&) {}
    virtual void OnOverlapEnd(Collider&) {}
    virtual void OnDeactivate() {}
    virtual void OnDispose() {}

    // Timed routines run on this component: they stop with it.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    template <class T>
    T* FindComponent() const;
    template <class T>
    T* FindInTree(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindAllInTree(bool includeInactive = false) const;

protected:
    // Takes the component off the frame pass, or puts it back, while it stays
    // active: for one whose OnFrame has nothing to do until something happens
    // to it. Back on, it is called at its turn in creation order: later in a
    // pass under way when its turn is still to come, else from the next frame.
    // It stays as set across deactivation.
    void SetWantsFrameCalls(bool wanted);

public:
    // Checks the component's authored values (run by the content loader before
    // anything plays); reports each problem with check.Error(...).
    virtual void CheckAuthored(AuthoredCheck& /*check*/) const {}
    // The whole check the loader runs: what its description asks (Required
    // references, number ranges), then the component's own CheckAuthored.
    void Check(AuthoredCheck& check) const;

    // Field description hook; component types override it with their own fields.
    template <class D>
    static void Describe(D&) {}

private:
    bool RunsRoutines() const override;

    friend class SceneObject;
    friend class Scene;
    friend class CreationOrderList;
    friend class ComponentsByType;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool active_ = false;
    bool started_ = false;
    bool dying_ = false;
    bool wantsFrameCalls_ = true;
    uint64_t creationOrder_ = 0;  // rises with each component created in the scene
};

// Declares a component class's type name and ties it to its field description.
#define STACKYARD_COMPONENT(Type)                             \
public:                                                       \
    static constexpr std::string_view kTypeName = #Type;      \
    const ::stackyard::ComponentType& type() const override { \
        return ::stackyard::TypeOf<Type>();                   \
    }

}  // namespace stackyard

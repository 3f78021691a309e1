#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

// What the engine knows of one component class: its name, how to make one, its
// fields (name, type, default) and the operations a button may call. Built once
// from the class's static Describe.
class ComponentType {
public:
    std::string_view name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    bool (*isInstance)(const Entity*) = nullptr;
    // False when the class keeps the empty OnFrame of Component: the frame pass
    // then skips its components. (Every concrete component class declares
    // itself with STACKYARD_COMPONENT, so this is the exact class's answer.)
    bool hasFrameCall = true;
    // The component's address as its own class, which field and operation
    // accessors expect.
    void* (*self)(Component&) = nullptr;
    // A small number of its own among all component classes, for per-class tables.
    size_t slot = 0;

    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view operation) const;
    // A fresh instance holding every field's declared default.
    const Component& defaults() const { return *prototype_; }
    // Copies every described field from `from` into `to`, remapping references.
    void CopyFields(Component& to, const Component& from, const RemapTable& remap) const;
    // What the description itself asks of `component`'s values, in the order
    // the fields are described: each required reference that names nothing,
    // each number outside its range.
    void CheckDescribed(const Component& component, AuthoredCheck& check) const;

private:
    template <class C>
    friend ComponentType BuildComponentType();
    std::unique_ptr<Component> prototype_;
};

size_t NextComponentTypeSlot();

// Whether C (or a class between it and Component) overrides OnFrame. An
// override out of reach here (not public) counts as one.
template <class C>
constexpr bool OverridesFrameCall() {
    if constexpr (requires { &C::OnFrame; }) {
        return !std::is_same_v<decltype(&C::OnFrame), void (Component::*)()>;
    } else {
        return true;
    }
}

template <class C>
ComponentType BuildComponentType() {
    ComponentType type;
    type.name = C::kTypeName;
    type.hasFrameCall = OverridesFrameCall<C>();
    type.slot = NextComponentTypeSlot();
    type.create = [] { return std::make_unique<C>(); };
    type.isInstance = [](const Entity* entity) {
        return dynamic_cast<const C*>(entity) != nullptr;
    };
    type.self = [](Component& component) -> void* { return static_cast<C*>(&component); };
    Describer<C> describer(type.fields, &type.operations);
    C::Describe(describer);
    type.prototype_ = std::make_unique<C>();
    return type;
}

template <class C>
const ComponentType& TypeOf() {
    static const ComponentType type = BuildComponentType<C>();
    return type;
}

template <class T>
struct FieldTraits<Ref<T>> {
    static FieldType Make() {
        FieldType type;
        if constexpr (std::is_same_v<T, SceneObject>) {
            type.kind = FieldKind::ObjectRef;
            type.name = "ref<SceneObject>";
        } else {
            static_assert(std::is_base_of_v<Component, T>, "Ref fields hold objects or components");
            type.kind = FieldKind::ComponentRef;
            if constexpr (std::is_same_v<T, Component>) {
                type.name = "ref<Component>";
            } else {
                type.name = "ref<" + std::string(T::kTypeName) + ">";
            }
        }
        type.copy = [](void* dst, const void* src, const RemapTable& remap) {
            const auto& from = *static_cast<const Ref<T>*>(src);
            *static_cast<Ref<T>*>(dst) = Ref<T>::FromAnchor(remap.Map(from.anchor()));
        };
        type.acceptsEntity = [](const Entity* entity) {
            return entity == nullptr || dynamic_cast<const T*>(entity) != nullptr;
        };
        type.setEntity = [](void* field, Entity* entity) {
            *static_cast<Ref<T>*>(field) = Ref<T>(dynamic_cast<T*>(entity));
        };
        type.getEntity = [](const void* field) -> Entity* {
            return static_cast<const Ref<T>*>(field)->Get();
        };
        return type;
    }
};

// A component type the scene must hold on an active object for the game to
// run at all; `role` says what it is needed for.
struct SceneRequirement {
    const ComponentType* type;
    std::string role;
};

// Component types by name, for content files. Each layer adds its own, and the
// game declares which of them a scene cannot do without: the content loader
// refuses a scene missing one.
class ComponentRegistry {
public:
    template <class C>
    void Add() {
        types_[std::string(C::kTypeName)] = &TypeOf<C>();
    }
    template <class C>
    void RequireInScene(std::string role) {
        required_.push_back({&TypeOf<C>(), std::move(role)});
    }
    const ComponentType* Find(std::string_view name) const;
    std::vector<const ComponentType*> All() const;
    const std::vector<SceneRequirement>& sceneRequirements() const { return required_; }

private:
    std::map<std::string, const ComponentType*, std::less<>> types_;
    std::vector<SceneRequirement> required_;
};

}  // namespace stackyard

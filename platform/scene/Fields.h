#pragma once

#include <cassert>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Asset.h"
#include "platform/scene/Color.h"
#include "platform/scene/Ref.h"

namespace stackyard {

class Component;
class SceneObject;
class ComponentType;

// Maps entities of an original tree to their copies while a tree is instantiated.
// References to anything outside the tree are kept as they are.
class RemapTable {
public:
    void Add(const Entity& original, Entity& copy) { map_[original.anchor().get()] = &copy; }
    const std::shared_ptr<Anchor>& Map(const std::shared_ptr<Anchor>& original) const {
        if (!original) {
            return original;
        }
        auto it = map_.find(original.get());
        return it == map_.end() ? original : it->second->anchor();
    }
    void Reserve(size_t count) { map_.reserve(count); }

private:
    std::unordered_map<const Anchor*, Entity*> map_;
};

// A press bound to a component and one of its described operations (buttons).
struct ActionBinding {
    Ref<Component> target;
    std::string operation;
    // Runs the operation; false when the target is gone or has no such operation.
    bool Invoke() const;
};

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    ObjectRef,
    ComponentRef,
    AssetRef,
    Action,
    List,
    Struct,  // a plain value type with its own field description
};

struct FieldInfo;

struct OperationInfo {
    std::string name;
    std::function<void(void*)> invoke;  // takes the owner as its most derived type
};

// Type-erased operations on one field type. Instantiation copies through it; the
// content loader reads and validates through it.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::string name;                    // "int", "ref<GateDisplay>", "list<ref<SceneObject>>"
    const FieldType* element = nullptr;  // List only
    void (*copy)(void* dst, const void* src, const RemapTable& remap) = nullptr;

    // References: whether an entity (or asset) may be stored, and storing it.
    bool (*acceptsEntity)(const Entity* entity) = nullptr;
    void (*setEntity)(void* field, Entity* entity) = nullptr;
    Entity* (*getEntity)(const void* field) = nullptr;
    std::string_view assetType;  // AssetRef only
    void (*setAsset)(void* field, std::shared_ptr<Asset> asset) = nullptr;

    // Structs: the value type's own fields, each read from the struct's address.
    const std::vector<FieldInfo>* fields = nullptr;

    // Lists.
    size_t (*size)(const void* list) = nullptr;
    void (*resize)(void* list, size_t size) = nullptr;
    void* (*at)(void* list, size_t index) = nullptr;
};

inline FieldType NewFieldType(FieldKind kind, std::string name,
                              const FieldType* element = nullptr) {
    FieldType type;
    type.kind = kind;
    type.name = std::move(name);
    type.element = element;
    return type;
}

template <class T>
struct FieldTraits;

template <class T>
const FieldType& FieldTypeOf() {
    static const FieldType type = FieldTraits<T>::Make();
    return type;
}

namespace detail {
template <class T>
void PlainCopy(void* dst, const void* src, const RemapTable&) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}
template <class T>
FieldType PlainType(FieldKind kind, std::string name) {
    FieldType type = NewFieldType(kind, std::move(name));
    type.copy = &PlainCopy<T>;
    return type;
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static FieldType Make() { return detail::PlainType<bool>(FieldKind::Bool, "bool"); }
};
template <>
struct FieldTraits<int> {
    static FieldType Make() { return detail::PlainType<int>(FieldKind::Int, "int"); }
};
template <>
struct FieldTraits<float> {
    static FieldType Make() { return detail::PlainType<float>(FieldKind::Float, "float"); }
};
template <>
struct FieldTraits<std::string> {
    static FieldType Make() { return detail::PlainType<std::string>(FieldKind::String, "string"); }
};
template <>
struct FieldTraits<glm::vec2> {
    static FieldType Make() { return detail::PlainType<glm::vec2>(FieldKind::Vec2, "vec2"); }
};
template <>
struct FieldTraits<glm::vec3> {
    static FieldType Make() { return detail::PlainType<glm::vec3>(FieldKind::Vec3, "vec3"); }
};
template <>
struct FieldTraits<Color> {
    static FieldType Make() { return detail::PlainType<Color>(FieldKind::Color, "color"); }
};

// Ref<SceneObject> and Ref<SomeComponent>; defined in ComponentType.h, which knows
// both entity kinds.
template <class T>
struct FieldTraits<Ref<T>>;

template <>
struct FieldTraits<ActionBinding> {
    static FieldType Make();
};

template <class T>
requires std::derived_from<T, Asset>
struct FieldTraits<std::shared_ptr<T>> {
    static FieldType Make() {
        FieldType type =
            NewFieldType(FieldKind::AssetRef, "asset<" + std::string(T::kAssetType) + ">");
        type.copy = &detail::PlainCopy<std::shared_ptr<T>>;
        type.assetType = T::kAssetType;
        type.setAsset = [](void* field, std::shared_ptr<Asset> asset) {
            *static_cast<std::shared_ptr<T>*>(field) = std::dynamic_pointer_cast<T>(asset);
        };
        return type;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static FieldType Make() {
        const FieldType& element = FieldTypeOf<T>();
        FieldType type = NewFieldType(FieldKind::List, "list<" + element.name + ">", &element);
        type.copy = [](void* dst, const void* src, const RemapTable& remap) {
            auto& to = *static_cast<std::vector<T>*>(dst);
            const auto& from = *static_cast<const std::vector<T>*>(src);
            to.resize(from.size());
            const FieldType& item = FieldTypeOf<T>();
            for (size_t i = 0; i < from.size(); ++i) {
                item.copy(&to[i], &from[i], remap);
            }
        };
        type.size = [](const void* list) {
            return static_cast<const std::vector<T>*>(list)->size();
        };
        type.resize = [](void* list, size_t size) {
            static_cast<std::vector<T>*>(list)->resize(size);
        };
        type.at = [](void* list, size_t index) -> void* {
            return &(*static_cast<std::vector<T>*>(list))[index];
        };
        return type;
    }
};

// The numbers an int or float field may hold, checked where content is loaded.
// An end is included unless marked excluded; a missing end is no limit.
struct FieldRange {
    struct End {
        double value = 0.0;
        bool included = true;
        bool set = false;
    };
    End low, high;

    bool Holds(double value) const {
        const bool aboveLow = !low.set || (low.included ? value >= low.value : value > low.value);
        const bool belowHigh =
            !high.set || (high.included ? value <= high.value : value < high.value);
        return aboveLow && belowHigh;  // false for NaN
    }
};

// One end of a range that the value may not reach: `.Range(Excluded(0), 100)`.
struct Excluded {
    double value;
};

// One described field of a component or struct type. `access` takes the address
// of the owner as its most derived type (see ComponentType::self).
struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::function<void*(void*)> access;
    // The field names objects or templates that its owner copies into the scene
    // (a level, a prop, a coin), so content must never make it name itself.
    bool instantiated = false;
    // A reference the owner cannot do without names what it must name ("a
    // sound player to play through"); empty when it may name nothing.
    std::string required{};
    // Int and float fields: what content may set (none: any value).
    std::optional<FieldRange> range{};

    void* In(void* owner) const { return access(owner); }
    const void* In(const void* owner) const { return access(const_cast<void*>(owner)); }
};

// Collects the fields (and, for components, the operations) of one type.
template <class C>
class Describer {
public:
    Describer(std::vector<FieldInfo>& fields, std::vector<OperationInfo>* operations)
        : fields_(fields), operations_(operations) {}

    // `member` may belong to a base class of C (fields a family of components shares).
    template <class T, class Owner>
    requires std::derived_from<C, Owner> Describer& Field(std::string_view name, T Owner::*member) {
        fields_.push_back(FieldInfo{
            std::string(name), &FieldTypeOf<T>(),
            [member](void* owner) -> void* { return &(static_cast<C*>(owner)->*member); }});
        return *this;
    }
    // Marks the field described last as one whose objects or templates the owner
    // instantiates (FieldInfo::instantiated).
    Describer& Instantiated() {
        fields_.back().instantiated = true;
        return *this;
    }
    // Marks the reference described last as one that must name `what`; the
    // content check reports it as "FIELD must name WHAT" when it names nothing.
    Describer& Required(std::string_view what) {
        fields_.back().required = std::string(what);
        return *this;
    }
    // Limits the number described last (an int or float) to `low` to `high`,
    // ends included unless given as Excluded(x). The content check reports a
    // value outside as "FIELD VALUE is outside LOW to HIGH", an excluded end
    // marked "(excluded)".
    Describer& Range(double low, double high) { return Limit(Included(low), Included(high)); }
    Describer& Range(Excluded low, double high) { return Limit(Left(low), Included(high)); }
    Describer& Range(double low, Excluded high) { return Limit(Included(low), Left(high)); }
    Describer& Range(Excluded low, Excluded high) { return Limit(Left(low), Left(high)); }
    // Only a lower end: reported as "FIELD VALUE is below LOW", or "is not
    // above LOW" for an excluded one.
    Describer& AtLeast(double low) { return Limit(Included(low), {}); }
    Describer& Above(double low) { return Limit(Left(Excluded{low}), {}); }
    Describer& Operation(std::string_view name, void (C::*operation)()) {
        if (operations_) {
            operations_->push_back(OperationInfo{std::string(name), [operation](void* owner) {
                                                     (static_cast<C*>(owner)->*operation)();
                                                 }});
        }
        return *this;
    }

private:
    static FieldRange::End Included(double value) { return {value, true, true}; }
    static FieldRange::End Left(Excluded end) { return {end.value, false, true}; }
    Describer& Limit(FieldRange::End low, FieldRange::End high) {
        FieldInfo& field = fields_.back();
        assert(field.type->kind == FieldKind::Int || field.type->kind == FieldKind::Float);
        field.range = FieldRange{low, high};
        return *this;
    }

    std::vector<FieldInfo>& fields_;
    std::vector<OperationInfo>* operations_;
};

// A plain value type whose fields are described like a component's:
//   struct Transition { std::string to; float after = 0; static constexpr
//   std::string_view kStructName = "Transition"; static void Describe(Describer<Transition>&); };
template <class T>
concept DescribedStruct = requires {
    T::kStructName;
};

template <DescribedStruct T>
struct FieldTraits<T> {
    static FieldType Make() {
        static const std::vector<FieldInfo> fields = [] {
            std::vector<FieldInfo> collected;
            Describer<T> describer(collected, nullptr);
            T::Describe(describer);
            return collected;
        }();
        FieldType type = NewFieldType(FieldKind::Struct, std::string(T::kStructName));
        type.fields = &fields;
        type.copy = [](void* dst, const void* src, const RemapTable& remap) {
            for (const FieldInfo& field : fields) {
                field.type->copy(field.In(dst), field.In(src), remap);
            }
        };
        return type;
    }
};

}  // namespace stackyard

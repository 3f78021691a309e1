/*
 * Works on components through their class descriptions, so that loading, copying, checking and
 * button presses need not know the concrete class. Each operation first turns the component into
 * its own-class address with self, then reaches the described fields or operations from that
 * address. The registry finds those descriptions by name, and an ActionBinding uses them to call
 * an operation by name.
 */
#include "platform/scene/ComponentType.h"

#include <atomic>

#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

// Hands out 0, 1, 2 and so on as types are first built, which keeps tables indexed by slot small.
// The counter is atomic because two types may be built on different threads.
size_t NextComponentTypeSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const auto& info : fields) {
        if (info.name == field) {
            return &info;
        }
    }
    return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view operation) const {
    for (const auto& info : operations) {
        if (info.name == operation) {
            return &info;
        }
    }
    return nullptr;
}

void ComponentType::CopyFields(Component& to, const Component& from,
                               const RemapTable& remap) const {
    // Both components must be of the class this type describes, since self is an unchecked
    // static_cast and the field accessors rely on its result. The const_cast only serves to get
    // the address; the source is read through a const pointer.
    void* target = self(to);
    const void* source = self(const_cast<Component&>(from));
    for (const auto& field : fields) {
        field.type->copy(field.In(target), field.In(source), remap);
    }
}

namespace {

// Reads any kind but Int as a float, so a range belongs only on int and float fields. An int field
// "lives" holding 0, with an included low of 1 and no high, reports "lives 0 is below 1"; holding
// 5, with 0 to an excluded 3, it reports "lives 5 is outside 0 to 3 (excluded)".
void CheckRange(const FieldInfo& field, const void* value, AuthoredCheck& check) {
    const FieldRange& range = *field.range;
    const bool isInt = field.type->kind == FieldKind::Int;
    const double number = isInt ? static_cast<double>(*static_cast<const int*>(value))
                                : static_cast<double>(*static_cast<const float*>(value));
    if (range.Holds(number)) {
        return;
    }
    const auto text = [isInt](double n) {
        return isInt ? std::to_string(static_cast<long long>(n))
                     : AuthoredCheck::Number(static_cast<float>(n));
    };
    const auto end = [&text](const FieldRange::End& e) {
        return text(e.value) + (e.included ? "" : " (excluded)");
    };
    std::string message = field.name + " " + text(number);
    if (!range.high.set) {
        message += (range.low.included ? " is below " : " is not above ") + text(range.low.value);
    } else {
        message += " is outside " + end(range.low) + " to " + end(range.high);
    }
    check.Error(std::move(message));
}

}  // namespace

void ComponentType::CheckDescribed(const Component& component, AuthoredCheck& check) const {
    const void* owner = self(const_cast<Component&>(component));
    for (const FieldInfo& field : fields) {
        if (!field.required.empty() && field.type->getEntity) {
            check.Require(field.name, field.type->getEntity(field.In(owner)) != nullptr,
                          field.required);
        }
        if (field.range) {
            CheckRange(field, field.In(owner), check);
        }
    }
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
    std::vector<const ComponentType*> all;
    for (const auto& [name, type] : types_) {
        all.push_back(type);
    }
    return all;
}

bool ActionBinding::Invoke() const {
    Component* component = target.Get();
    if (!component) {
        return false;
    }
    // Looked up on the target's runtime type at every call, so a name that class does not describe
    // gives false, as an empty target does.
    const OperationInfo* info = component->type().FindOperation(operation);
    if (!info) {
        return false;
    }
    info->invoke(component->type().self(*component));
    return true;
}

FieldType FieldTraits<ActionBinding>::Make() {
    FieldType type = NewFieldType(FieldKind::Action, "action");
    type.copy = [](void* dst, const void* src, const RemapTable& remap) {
        const auto& from = *static_cast<const ActionBinding*>(src);
        auto& to = *static_cast<ActionBinding*>(dst);
        // The target goes through the remap table by its anchor, as plain Ref fields do; the
        // operation name is copied unchanged.
        to.target = Ref<Component>::FromAnchor(remap.Map(from.target.anchor()));
        to.operation = from.operation;
    };
    return type;
}

}  // namespace stackyard

#include "platform/scene/ComponentType.h"

#include <atomic>

#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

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
    void* target = self(to);
    const void* source = self(const_cast<Component&>(from));
    for (const auto& field : fields) {
        field.type->copy(field.In(target), field.In(source), remap);
    }
}

void ComponentType::CheckRequired(const Component& component, AuthoredCheck& check) const {
    const void* owner = self(const_cast<Component&>(component));
    for (const FieldInfo& field : fields) {
        if (!field.required.empty() && field.type->getEntity) {
            check.Require(field.name, field.type->getEntity(field.In(owner)) != nullptr,
                          field.required);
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
        to.target = Ref<Component>::FromAnchor(remap.Map(from.target.anchor()));
        to.operation = from.operation;
    };
    return type;
}

}  // namespace stackyard

#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include <gtest/gtest.h>

#include "platform/scene/ComponentType.h"

namespace stackyard {

// A component's field as content sees it: found through the component's
// description by its content name, so a test can set and read fields the
// class keeps private. A name the description lacks, or a type other than
// the field's, fails the test.
template <class T, class C>
T* DescribedField(C& component, std::string_view name) {
    const ComponentType& type = component.type();
    const FieldInfo* field = type.FindField(name);
    if (!field) {
        ADD_FAILURE() << type.name << " describes no field \"" << name << "\"";
        return nullptr;
    }
    if (field->type != &FieldTypeOf<T>()) {
        ADD_FAILURE() << type.name << "." << name << " is a " << field->type->name << ", not a "
                      << FieldTypeOf<T>().name;
        return nullptr;
    }
    Component& base = const_cast<std::remove_const_t<C>&>(component);
    return static_cast<T*>(field->In(type.self(base)));
}

template <class T, class C>
void SetField(C& component, std::string_view name, const std::type_identity_t<T>& value) {
    if (T* field = DescribedField<T>(component, name)) {
        *field = value;
    }
}

// The field's value; a default T where the field can't be found (the test has
// failed already).
template <class T, class C>
T FieldOf(const C& component, std::string_view name) {
    const T* field = DescribedField<T>(component, name);
    return field ? *field : T{};
}

}  // namespace stackyard

#pragma once

#include <concepts>
#include <cstddef>
#include <memory>

#include "platform/core/Entity.h"

namespace stackyard {

// A weak handle to a scene object or component. It never dangles: once the
// target is destroyed, Get() returns nullptr and the handle tests false.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : anchor_(target ? target->anchor() : nullptr) {}
    Ref(T& target) : anchor_(target.anchor()) {}
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other) : anchor_(other.anchor()) {}

    T* Get() const {
        if (!anchor_ || !anchor_->entity) {
            return nullptr;
        }
        return static_cast<T*>(anchor_->entity);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Identity comparison; two handles to the same dead target stay equal.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Target() == other.Target();
    }
    bool operator==(const T* other) const { return Get() == other; }

    const std::shared_ptr<Anchor>& anchor() const { return anchor_; }
    const Anchor* Target() const { return anchor_.get(); }

    // Points at whatever the anchor belongs to. Only the engine calls this, after
    // it has checked the entity's type.
    static Ref FromAnchor(std::shared_ptr<Anchor> anchor) {
        Ref ref;
        ref.anchor_ = std::move(anchor);
        return ref;
    }

private:
    std::shared_ptr<Anchor> anchor_;
};

}  // namespace stackyard

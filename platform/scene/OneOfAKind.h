#pragma once

#include <cstddef>
#include <vector>

#include "platform/scene/Ref.h"

namespace stackyard {

class Component;

// Which component is "the one T" of a scene (its game manager, its level
// manager): the first to claim the kind while no live one holds it. A claim
// frees itself when its component is destroyed, so the next to claim takes
// over. Each scene has its own, so two games in one process never share one.
class OneOfAKind {
public:
    // Makes `component` the one of its kind unless a live other one already
    // is; true when `component` is the one afterwards.
    template <class T>
    bool Claim(T& component) {
        Ref<Component>& holder = Slot(KindOf<T>());
        if (!holder) {
            holder = Ref<Component>(static_cast<Component&>(component));
        }
        return holder.Get() == &component;
    }

    // The live one of its kind, or nullptr.
    template <class T>
    T* Get() const {
        const size_t kind = KindOf<T>();
        return kind < holders_.size() ? static_cast<T*>(holders_[kind].Get()) : nullptr;
    }

    void Clear() { holders_.clear(); }

private:
    // A small number for each kind, the same in every scene.
    template <class T>
    static size_t KindOf() {
        static const size_t kind = NextKind();
        return kind;
    }
    static size_t NextKind();
    Ref<Component>& Slot(size_t kind) {
        if (kind >= holders_.size()) {
            holders_.resize(kind + 1);
        }
        return holders_[kind];
    }

    std::vector<Ref<Component>> holders_;
};

}  // namespace stackyard

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"

namespace stackyard {

// Components in the order they were created, for the frame phases: a phase
// walks only the components it has work for, and the list may change under
// the walk (a call activates or deactivates others). The walk then goes on
// after the component it just called, in creation order, as a walk over every
// component checking each in turn would.
class CreationOrderList {
public:
    void Insert(Component& component);
    void Remove(Component& component);
    void Clear();
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }

    template <class Call>
    void ForEach(Call&& call) {
        uint64_t seen = version_;
        for (size_t i = 0; i < items_.size();) {
            Component* component = items_[i];
            call(*component);
            if (version_ == seen) {
                ++i;
            } else {
                // Destruction waits for the end of the frame, so the
                // component is still there to say where it stood.
                seen = version_;
                i = After(component->creationOrder_);
            }
        }
    }

    template <class Drop>
    void RemoveIf(Drop&& drop) {
        std::erase_if(items_, drop);
        ++version_;
    }

private:
    // The position of the first component created after `order`.
    size_t After(uint64_t order) const;
    size_t LowerBound(uint64_t order) const;

    std::vector<Component*> items_;
    uint64_t version_ = 0;  // bumped by every change a walk must notice
};

}  // namespace stackyard

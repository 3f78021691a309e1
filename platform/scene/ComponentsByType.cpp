/*
 * Files components in one list per exact class, indexed by the class's slot, and caches for each
 * looked-up type which lists it covers. The cache depends on typesVersion_, which rises when a
 * class gets its first list and when everything is cleared. Destroyed components are first marked,
 * then dropped together by RemoveDying.
 */
#include "platform/scene/ComponentsByType.h"

#include <algorithm>
#include <atomic>

#include "platform/scene/ComponentType.h"

namespace stackyard {

size_t ComponentsByType::NextLookupSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void ComponentsByType::Add(Component& component) {
    const ComponentType& type = component.type();
    if (type.slot >= lists_.size()) {
        lists_.resize(type.slot + 1);
        types_.resize(type.slot + 1, nullptr);
    }
    if (!types_[type.slot]) {
        types_[type.slot] = &type;
        ++typesVersion_;
    }
    lists_[type.slot].items.push_back(&component);
}

void ComponentsByType::NoteDying(const Component& component) {
    // Only marks the list: erasing here would shift the items under a walk that goes by index.
    const size_t slot = component.type().slot;
    if (slot < lists_.size()) {
        lists_[slot].hasDying = true;
    }
}

void ComponentsByType::RemoveDying() {
    for (List& list : lists_) {
        if (list.hasDying) {
            list.hasDying = false;
            // erase_if keeps the remaining items in creation order, which the merge in ForEach
            // relies on.
            std::erase_if(list.items, [](const Component* component) { return component->dying_; });
        }
    }
}

void ComponentsByType::Clear() {
    lists_.clear();
    types_.clear();
    // Without this, cached matches would still index into the emptied lists.
    ++typesVersion_;
}

const std::vector<ComponentsByType::Match>& ComponentsByType::MatchesFor(size_t lookup,
                                                                         CoverTest covers) const {
    if (lookup >= lookups_.size()) {
        lookups_.resize(lookup + 1);
    }
    Lookup& entry = lookups_[lookup];
    // A new entry's version is the highest uint64_t, so its first lookup builds the matches.
    if (entry.version != typesVersion_) {
        entry.version = typesVersion_;
        entry.matches.clear();
        for (size_t slot = 0; slot < types_.size(); ++slot) {
            std::ptrdiff_t offset = 0;
            if (types_[slot] && covers(const_cast<Component&>(types_[slot]->defaults()), offset)) {
                entry.matches.push_back({slot, offset});
            }
        }
    }
    return entry.matches;
}

}  // namespace stackyard

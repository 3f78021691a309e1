/*
 * Keeps components sorted by creationOrder_, so positions are found by binary search. Changes
 * other than an append raise version_, which tells a ForEach under way to find its place again
 * from the creation order of the component it just called.
 */
#include "platform/scene/CreationOrderList.h"

namespace stackyard {

size_t CreationOrderList::LowerBound(uint64_t order) const {
    auto it = std::lower_bound(
        items_.begin(), items_.end(), order,
        [](const Component* item, uint64_t value) { return item->creationOrder_ < value; });
    return static_cast<size_t>(it - items_.begin());
}

// With orders 3, 5 and 8, After(5) is 2; once 5 has been removed it is 1, still the place of 8.
size_t CreationOrderList::After(uint64_t order) const {
    auto it = std::upper_bound(
        items_.begin(), items_.end(), order,
        [](uint64_t value, const Component* item) { return value < item->creationOrder_; });
    return static_cast<size_t>(it - items_.begin());
}

void CreationOrderList::Insert(Component& component) {
    const uint64_t order = component.creationOrder_;
    if (items_.empty() || items_.back()->creationOrder_ < order) {
        // The common case, the newest component: nothing before it moves, so
        // a walk under way needs no telling.
        items_.push_back(&component);
        return;
    }
    const size_t at = LowerBound(order);
    // A component already listed is not added again, so a pass does not call it twice.
    if (at < items_.size() && items_[at] == &component) {
        return;
    }
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), &component);
    ++version_;
}

void CreationOrderList::Remove(Component& component) {
    const size_t at = LowerBound(component.creationOrder_);
    // For an absent component LowerBound gives the next later one or the end, hence the check
    // before erasing.
    if (at < items_.size() && items_[at] == &component) {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
        ++version_;
    }
}

void CreationOrderList::Clear() {
    items_.clear();
    ++version_;
}

}  // namespace stackyard

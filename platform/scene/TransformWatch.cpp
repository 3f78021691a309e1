#include "platform/scene/TransformWatch.h"

#include "platform/scene/Transform.h"

namespace stackyard {

TransformWatch::~TransformWatch() {
    // Whoever watches lets go first; what is still listed is let go here.
    for (Transform* transform : listed_) {
        transform->listedAt_ = -1;
    }
}

bool TransformWatch::Watch(Transform& transform) {
    if (transform.watch_ && transform.watch_ != this) {
        return false;
    }
    transform.watch_ = this;
    if (transform.watchers_++ == 0) {
        List(transform);
    }
    return true;
}

void TransformWatch::Unwatch(Transform& transform) {
    if (transform.watch_ != this || transform.watchers_ == 0) {
        return;
    }
    if (--transform.watchers_ == 0) {
        Unlist(transform);
        transform.watch_ = nullptr;
    }
}

void TransformWatch::TakeChanged(std::vector<Transform*>& changed) {
    changed.clear();
    changed.swap(listed_);
    for (Transform* transform : changed) {
        transform->listedAt_ = -1;
        // A change further up stops at the first object whose kept values
        // are all stale; working one out here makes sure the next change
        // comes down this far and lists the transform again.
        transform->worldScale();
    }
}

void TransformWatch::List(Transform& transform) {
    if (transform.listedAt_ >= 0) {
        return;
    }
    transform.listedAt_ = static_cast<int32_t>(listed_.size());
    listed_.push_back(&transform);
}

void TransformWatch::Unlist(Transform& transform) {
    const int32_t at = transform.listedAt_;
    if (at < 0) {
        return;
    }
    Transform* last = listed_.back();
    listed_[static_cast<size_t>(at)] = last;
    last->listedAt_ = at;
    listed_.pop_back();
    transform.listedAt_ = -1;
}

void TransformWatch::Forget(Transform& transform) {
    Unlist(transform);
    transform.watch_ = nullptr;
    transform.watchers_ = 0;
}

}  // namespace stackyard

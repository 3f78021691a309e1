#pragma once

#include <vector>

namespace stackyard {

class Transform;

// Lists the watched transforms whose world placement has changed (their own
// placement, one up the parent chain, or their parent) since they were last
// taken from the list, so a mirror of the scene visits only what moved. A
// transform is watched by one watch at a time, as often as asked (each Watch
// wants an Unwatch); it is listed at once when first watched.
class TransformWatch {
public:
    TransformWatch() = default;
    ~TransformWatch();
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;

    // False when another watch has the transform.
    bool Watch(Transform& transform);
    void Unwatch(Transform& transform);

    // Moves the listed transforms into `changed` (emptied first) and empties
    // the list; a transform changed again after this is listed again.
    void TakeChanged(std::vector<Transform*>& changed);
    bool empty() const { return listed_.empty(); }

private:
    friend class Transform;
    void List(Transform& transform);
    void Unlist(Transform& transform);
    void Forget(Transform& transform);  // the transform is going away

    std::vector<Transform*> listed_;
};

}  // namespace stackyard

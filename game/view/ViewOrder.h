#pragma once

#include <utility>
#include <vector>

namespace stackyard {

class SceneObject;

namespace view {

// (height, kind) entries a read puts in building or stacking order; the
// GameView keeps one list, so a read kept warm allocates nothing.
using HeightKinds = std::vector<std::pair<float, int>>;

// The kind an object's typing gives: its colour index for paint, else its
// material kind; -1 without typing.
int KindOf(const SceneObject& object, bool paint);

// Puts entries given in list order lowest first, keeping list order among
// equal heights (or highest first): the order HeightOrder builds and stacks in.
void SortByHeight(HeightKinds& entries, bool highestFirst);

}  // namespace view
}  // namespace stackyard

#pragma once

class rcContext;
struct rcCompactHeightfield;

namespace stackyard {

// Takes away the walkable spans closer than `radius` cells to a border, as
// rcErodeWalkableArea does, with the same result span for span. For the one
// and two cell radii agents of a level have, it looks only at each span's
// neighbours, where Recast's distance field would sweep the whole grid twice;
// other radii go to Recast.
bool ErodeWalkableArea(rcContext& context, int radius, rcCompactHeightfield& compact);

}  // namespace stackyard

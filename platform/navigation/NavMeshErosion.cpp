#include "platform/navigation/NavMeshErosion.h"

#include <cstddef>
#include <limits>
#include <vector>

#include <Recast.h>

namespace stackyard {

// Recast's erosion gives every border span (unwalkable, or missing a walkable
// neighbour on some side) distance 0, then sweeps the grid forwards and
// backwards: a span takes the distance of a connected neighbour plus 2, or of
// that neighbour's next one a quarter turn on (a diagonal) plus 3, and spans
// nearer than twice the radius are no longer walkable. Border spans keep 0 and
// every other distance is at least 2, so below 4 a span is a border, next to
// one, or one of those diagonals away; below 2 it is a border.
bool ErodeWalkableArea(rcContext& context, int radius, rcCompactHeightfield& compact) {
    if (radius != 1 && radius != 2) {
        return rcErodeWalkableArea(&context, radius, compact);
    }
    const int width = compact.width;
    const int height = compact.height;
    if (width <= 0 || height <= 0) {
        return true;  // no cells, nothing to erode
    }
    // The neighbour steps and the cell count below must fit an int.
    if (width > std::numeric_limits<int>::max() / height) {
        return false;
    }
    // To the neighbouring cell in each of Recast's directions: -x, +z, +x, -z.
    const int step[4] = {-1, width, 1, -width};
    // The span through `dir` from span `s` of cell `c`, or -1 when not connected.
    auto next = [&](int c, const rcCompactSpan& s, int dir) {
        const int layer = rcGetCon(s, dir);
        if (layer == RC_NOT_CONNECTED) {
            return -1;
        }
        return static_cast<int>(compact.cells[c + step[dir]].index) + layer;
    };

    std::vector<unsigned char> border(static_cast<size_t>(compact.spanCount), 0);
    const int cells = width * height;
    for (int c = 0; c < cells; ++c) {
        const rcCompactCell& cell = compact.cells[c];
        for (int i = static_cast<int>(cell.index), end = i + static_cast<int>(cell.count); i < end;
             ++i) {
            if (compact.areas[i] == RC_NULL_AREA) {
                border[i] = 1;
                continue;
            }
            int sides = 0;
            for (int dir = 0; dir < 4; ++dir) {
                const int n = next(c, compact.spans[i], dir);
                sides += n >= 0 && compact.areas[n] != RC_NULL_AREA ? 1 : 0;
            }
            border[i] = sides != 4 ? 1 : 0;
        }
    }
    if (radius == 1) {
        for (int i = 0; i < compact.spanCount; ++i) {
            if (border[i]) {
                compact.areas[i] = RC_NULL_AREA;
            }
        }
        return true;
    }
    // Only `border` is read from here on, so areas may change as we go. A span
    // that is no border is connected on all four sides.
    for (int c = 0; c < cells; ++c) {
        const rcCompactCell& cell = compact.cells[c];
        for (int i = static_cast<int>(cell.index), end = i + static_cast<int>(cell.count); i < end;
             ++i) {
            bool near = border[i] != 0;
            for (int dir = 0; dir < 4 && !near; ++dir) {
                const int n = next(c, compact.spans[i], dir);
                near = border[n] != 0;
                if (!near) {
                    const int diagonal = next(c + step[dir], compact.spans[n], (dir + 3) & 3);
                    near = diagonal >= 0 && border[diagonal];
                }
            }
            if (near) {
                compact.areas[i] = RC_NULL_AREA;
            }
        }
    }
    return true;
}

}  // namespace stackyard

#pragma once

#include <glm/glm.hpp>

namespace stackyard {

// An axis-aligned rectangle: `min` is the bottom-left corner.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    // Edges included on the left and bottom, excluded on the right and top, so
    // two widgets sharing an edge never both contain a point.
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x < min.x + size.x &&
               point.y < min.y + size.y;
    }
    bool operator==(const UiRect&) const = default;
};

}  // namespace stackyard

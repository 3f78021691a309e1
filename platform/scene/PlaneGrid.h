#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace stackyard {

// Points on the ground plane (x, z) sorted into square cells, to find the
// nearest one that qualifies without looking at every point: cells are
// searched ring by ring outward from the asker's cell, and the search stops
// once no cell left can hold anything nearer than the best found. The answer
// is the one a walk over all points in the order they were added gives with a
// strict "nearer" test: of equally near points, the first added.
class PlaneGrid {
public:
    static constexpr uint32_t kNone = ~uint32_t{0};

    // `cellSize`: about the spacing of the points, or a few times it.
    explicit PlaneGrid(float cellSize);

    // A new point; its index is its order of addition (0, 1, ...).
    uint32_t Add(const glm::vec2& at);
    void Move(uint32_t index, const glm::vec2& at);
    const glm::vec2& at(uint32_t index) const { return points_[index]; }
    size_t size() const { return points_.size(); }

    // The nearest point `accept(index)` lets through, or kNone.
    template <class Accept>
    uint32_t Nearest(const glm::vec2& from, Accept&& accept) const {
        if (points_.empty()) {
            return kNone;
        }
        if (stale_) {
            Sort();
        }
        const auto cellX = static_cast<int64_t>(std::floor((from.x - origin_.x) / size_));
        const auto cellZ = static_cast<int64_t>(std::floor((from.y - origin_.y) / size_));
        const int64_t lastX = columns_ - 1;
        const int64_t lastZ = rows_ - 1;
        // Rings wholly outside the grid hold nothing: start at the first that reaches it.
        int64_t ring = std::max({int64_t{0}, -cellX, cellX - lastX, -cellZ, cellZ - lastZ});
        uint32_t best = kNone;
        float bestDistance = 0.0f;
        const auto visit = [&](int64_t x, int64_t z) {
            const size_t cell = static_cast<size_t>(z * columns_ + x);
            for (uint32_t i = starts_[cell]; i < starts_[cell + 1]; ++i) {
                const uint32_t index = sorted_[i];
                if (!accept(index)) {
                    continue;
                }
                const float distance = glm::distance(points_[index], from);
                if (best == kNone || distance < bestDistance ||
                    (distance == bestDistance && index < best)) {
                    best = index;
                    bestDistance = distance;
                }
            }
        };
        for (;; ++ring) {
            const int64_t x0 = cellX - ring;
            const int64_t x1 = cellX + ring;
            const int64_t z0 = cellZ - ring;
            const int64_t z1 = cellZ + ring;
            const int64_t fromX = std::max(x0, int64_t{0});
            const int64_t toX = std::min(x1, lastX);
            if (z0 >= 0) {
                for (int64_t x = fromX; x <= toX; ++x) {
                    visit(x, z0);
                }
            }
            if (ring > 0 && z1 <= lastZ) {
                for (int64_t x = fromX; x <= toX; ++x) {
                    visit(x, z1);
                }
            }
            const int64_t fromZ = std::max(z0 + 1, int64_t{0});
            const int64_t toZ = std::min(z1 - 1, lastZ);
            if (ring > 0 && x0 >= 0) {
                for (int64_t z = fromZ; z <= toZ; ++z) {
                    visit(x0, z);
                }
            }
            if (ring > 0 && x1 <= lastX) {
                for (int64_t z = fromZ; z <= toZ; ++z) {
                    visit(x1, z);
                }
            }
            if (x0 <= 0 && x1 >= lastX && z0 <= 0 && z1 >= lastZ) {
                return best;  // every cell seen
            }
            if (best != kNone && bestDistance < Reach(from, x0, x1, z0, z1)) {
                return best;
            }
        }
    }

private:
    // How near a point outside cells [x0, x1] x [z0, z1] can be to `from`,
    // a little less for the rounding of distances: stopping early must never
    // miss a point as near as the best.
    float Reach(const glm::vec2& from, int64_t x0, int64_t x1, int64_t z0, int64_t z1) const;
    void Sort() const;

    float cell_;
    std::vector<glm::vec2> points_;
    // Filled lazily after points were added or moved to another cell.
    mutable bool stale_ = true;
    mutable float size_ = 1.0f;  // the cells' size: cell_, or more where points lie far apart
    mutable glm::vec2 origin_{0.0f};
    mutable int64_t columns_ = 0;
    mutable int64_t rows_ = 0;
    mutable std::vector<uint32_t> starts_;  // per cell (row by row), and one past the end
    mutable std::vector<uint32_t> sorted_;  // indices, by cell and in each cell ascending
};

}  // namespace stackyard

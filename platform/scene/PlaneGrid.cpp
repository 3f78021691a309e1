/*
 * Buckets points of a plane into a uniform grid of square cells, a vec2's y serving as the grid's
 * z. Adding a point, or moving one out of its cell, only marks the grid stale; Sort rebuilds
 * origin, cell size and cell lists together. Reach measures with that origin and size, so it needs
 * a sorted grid.
 */
#include "platform/scene/PlaneGrid.h"

namespace stackyard {

namespace {
// Cells at most this many times the points (and a few): points far apart get
// larger cells rather than a grid of mostly empty ones.
constexpr int64_t kCellsPerPoint = 4;
constexpr int64_t kFewCells = 16;
}  // namespace

// Zero, negative and NaN sizes become 1: Sort divides by the size, and doubling zero would never
// end its loop.
PlaneGrid::PlaneGrid(float cellSize) : cell_(cellSize > 0.0f ? cellSize : 1.0f) {}

uint32_t PlaneGrid::Add(const glm::vec2& at) {
    points_.push_back(at);
    stale_ = true;
    return static_cast<uint32_t>(points_.size() - 1);
}

void PlaneGrid::Move(uint32_t index, const glm::vec2& at) {
    if (!stale_) {
        const auto cellOf = [this](const glm::vec2& p) {
            const auto x = static_cast<int64_t>(std::floor((p.x - origin_.x) / size_));
            const auto z = static_cast<int64_t>(std::floor((p.y - origin_.y) / size_));
            return x < 0 || z < 0 || x >= columns_ || z >= rows_ ? int64_t{-1} : z * columns_ + x;
        };
        const int64_t now = cellOf(at);
        // Within its old cell a point leaves the cell lists valid; outside the grid (-1) it forces
        // a new sort.
        stale_ = now < 0 || now != cellOf(points_[index]);
    }
    points_[index] = at;
}

// Needs at least one point, as the bounds start from the first.
void PlaneGrid::Sort() const {
    glm::vec2 low = points_.front();
    glm::vec2 high = low;
    for (const glm::vec2& p : points_) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const auto count = static_cast<int64_t>(points_.size());
    const int64_t most = std::max(kFewCells, kCellsPerPoint * count);
    size_ = cell_;
    for (;;) {
        columns_ = static_cast<int64_t>(std::floor((high.x - low.x) / size_)) + 1;
        rows_ = static_cast<int64_t>(std::floor((high.y - low.y) / size_)) + 1;
        // Each side is tested first so that the product cannot overflow. Two points 100 apart
        // along x with size 1 allow 16 cells: 101, 51 and 26 columns fail, 13 at size 8 fit.
        if (columns_ <= most && rows_ <= most && columns_ * rows_ <= most) {
            break;
        }
        size_ *= 2.0f;
    }
    origin_ = low;
    const auto cells = static_cast<size_t>(columns_ * rows_);
    std::vector<uint32_t> cellOf(points_.size());
    starts_.assign(cells + 1, 0);
    for (size_t i = 0; i < points_.size(); ++i) {
        const glm::vec2& p = points_[i];
        // Clamped: the highest point can round onto the edge past the last cell.
        const int64_t x =
            std::min(static_cast<int64_t>(std::floor((p.x - low.x) / size_)), columns_ - 1);
        const int64_t z =
            std::min(static_cast<int64_t>(std::floor((p.y - low.y) / size_)), rows_ - 1);
        cellOf[i] = static_cast<uint32_t>(z * columns_ + x);
        // Counted one slot late, so the running sum turns counts 2, 0, 1 into starts 0, 2, 2, 3;
        // cell c holds sorted_ entries from starts_[c] up to starts_[c + 1].
        ++starts_[cellOf[i] + 1];
    }
    for (size_t c = 0; c < cells; ++c) {
        starts_[c + 1] += starts_[c];
    }
    sorted_.resize(points_.size());
    std::vector<uint32_t> next(starts_.begin(), starts_.end() - 1);
    for (size_t i = 0; i < points_.size(); ++i) {
        sorted_[next[cellOf[i]]++] = static_cast<uint32_t>(i);
    }
    stale_ = false;
}

// Distance from `from` to the nearest side of the block of cells x0..x1, z0..z1, both ends
// included; negative when `from` lies outside it.
float PlaneGrid::Reach(const glm::vec2& from, int64_t x0, int64_t x1, int64_t z0,
                       int64_t z1) const {
    const float left = from.x - (origin_.x + static_cast<float>(x0) * size_);
    const float right = origin_.x + static_cast<float>(x1 + 1) * size_ - from.x;
    const float near = from.y - (origin_.y + static_cast<float>(z0) * size_);
    const float far = origin_.y + static_cast<float>(z1 + 1) * size_ - from.y;
    const float reach = std::min({left, right, near, far});
    // Distances and cell edges are rounded to floats: a generous allowance.
    const float slack =
        1e-5f * (std::abs(from.x) + std::abs(from.y) + std::abs(reach) + size_) + 1e-6f;
    return reach - slack;
}

}  // namespace stackyard

/*
 * Keeps boxes in a uniform grid over x and z by storing each one's slot number in every cell it
 * covers, or in loose_ when it cannot go in the cells. Insert, Update and Remove move just the one
 * slot, through Place and Unplace; sizing and filling the grid is left to Lay, which the next
 * Query runs if stale_ is set or Lopsided says so. An entry's span and loose index record where
 * its slot is stored, so they must agree with cells_ and loose_.
 */
#include "platform/physics/TriggerGrid.h"

#include <algorithm>
#include <cmath>

namespace stackyard {

namespace {
// A cell is about twice the typical box across, and never smaller than this.
constexpr float kLeastCell = 0.25f;
// Boxes more cells across than this are looked at by every query instead.
constexpr int32_t kMostCellsAcross = 8;
// The cells are laid out again once this many boxes (and a share of all) are
// loose, or the boxes have grown or shrunk this much in number: each costs
// about what the changes since did.
constexpr size_t kFewLoose = 16;
constexpr size_t kLooseShare = 32;
constexpr size_t kFewChanges = 64;
// Cells at most this many times the boxes (and a few): boxes far apart get
// larger cells rather than a grid of mostly empty ones.
constexpr int64_t kCellsPerBox = 4;
constexpr int64_t kFewCells = 16;
}  // namespace

uint32_t TriggerGrid::Insert(const Box& box, void* item) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& entry = entries_[slot];
    entry = Entry{box, item, Span{}, kNone, true};
    ++live_;
    // With no cells yet, Place can only make the box loose, so the next Query is told to lay out a
    // grid.
    if (columns_ == 0) {
        stale_ = true;
    }
    Place(slot);
    return slot;
}

void TriggerGrid::Update(uint32_t slot, const Box& box) {
    Entry& entry = entries_[slot];
    entry.box = box;
    if (entry.loose == kNone && SpanOf(box) == entry.span) {
        return;  // in the same cells
    }
    Unplace(slot);
    Place(slot);
}

void TriggerGrid::Remove(uint32_t slot) {
    Unplace(slot);
    entries_[slot].live = false;
    entries_[slot].item = nullptr;
    free_.push_back(slot);
    --live_;
}

TriggerGrid::Span TriggerGrid::SpanOf(const Box& box) const {
    // Uses floor because a plain cast would turn -0.5 into 0 and count a box just outside the low
    // edge as in the first cell.
    const auto cell = [this](float at, float origin) {
        const float index = std::floor((at - origin) / size_);
        // Far off (or not a number): well outside the cells, clear of overflow.
        return index >= -1e6f && index <= 1e6f ? static_cast<int32_t>(index) : int32_t{-1000000};
    };
    Span span{cell(box.low.x, origin_.x), cell(box.low.z, origin_.y), cell(box.high.x, origin_.x),
              cell(box.high.z, origin_.y)};
    return span;
}

// A box from column 0 to 7 is 8 cells across and fits; 0 to 8 does not. The tests of high against
// low turn away spans whose high end became -1000000 in SpanOf.
bool TriggerGrid::Fits(const Span& span) const {
    return span.x0 >= 0 && span.z0 >= 0 && span.x1 < columns_ && span.z1 < rows_ &&
           span.x1 >= span.x0 && span.z1 >= span.z0 && span.x1 - span.x0 < kMostCellsAcross &&
           span.z1 - span.z0 < kMostCellsAcross;
}

void TriggerGrid::Place(uint32_t slot) {
    Entry& entry = entries_[slot];
    const Span span = columns_ == 0 ? Span{} : SpanOf(entry.box);
    if (columns_ == 0 || !Fits(span)) {
        entry.span = Span{};
        entry.loose = static_cast<uint32_t>(loose_.size());
        loose_.push_back(slot);
        return;
    }
    entry.span = span;
    for (int32_t z = span.z0; z <= span.z1; ++z) {
        for (int32_t x = span.x0; x <= span.x1; ++x) {
            cells_[static_cast<size_t>(z * columns_ + x)].push_back(slot);
        }
    }
}

void TriggerGrid::Unplace(uint32_t slot) {
    Entry& entry = entries_[slot];
    if (entry.loose != kNone) {
        // The last loose slot fills the gap, so its entry must learn its new index. When this slot
        // is itself the last, that write changes nothing, which is why loose is cleared only
        // afterwards.
        const uint32_t last = loose_.back();
        loose_[entry.loose] = last;
        entries_[last].loose = entry.loose;
        loose_.pop_back();
        entry.loose = kNone;
        return;
    }
    const Span& span = entry.span;
    for (int32_t z = span.z0; z <= span.z1; ++z) {
        for (int32_t x = span.x0; x <= span.x1; ++x) {
            std::vector<uint32_t>& cell = cells_[static_cast<size_t>(z * columns_ + x)];
            auto it = std::find(cell.begin(), cell.end(), slot);
            *it = cell.back();
            cell.pop_back();
        }
    }
    entry.span = Span{};
}

// With 640 live boxes, 20 loose ones are put up with and the 21st asks for a new layout. By count,
// a grid laid for 100 boxes is redone at 201, or on falling to 24 (4 * 24 = 96 < 100).
bool TriggerGrid::Lopsided() const {
    if (loose_.size() > kFewLoose && loose_.size() > live_ / kLooseShare) {
        return true;
    }
    const size_t changed = live_ > laidFor_ ? live_ - laidFor_ : laidFor_ - live_;
    return changed >= kFewChanges && (live_ > 2 * laidFor_ || 4 * live_ < laidFor_);
}

void TriggerGrid::Lay() {
    stale_ = false;
    laidFor_ = live_;
    cells_.clear();
    loose_.clear();
    columns_ = 0;
    rows_ = 0;
    glm::vec2 low(0.0f);
    glm::vec2 high(0.0f);
    std::vector<float> across;
    across.reserve(live_);
    for (const Entry& entry : entries_) {
        if (!entry.live) {
            continue;
        }
        const glm::vec2 boxLow(entry.box.low.x, entry.box.low.z);
        const glm::vec2 boxHigh(entry.box.high.x, entry.box.high.z);
        if (!(std::isfinite(boxLow.x) && std::isfinite(boxLow.y) && std::isfinite(boxHigh.x) &&
              std::isfinite(boxHigh.y))) {
            continue;
        }
        low = across.empty() ? boxLow : glm::min(low, boxLow);
        high = across.empty() ? boxHigh : glm::max(high, boxHigh);
        across.push_back(std::max(boxHigh.x - boxLow.x, boxHigh.y - boxLow.y));
    }
    if (!across.empty()) {
        // The median width, so that a few huge boxes do not swell the cells for all the rest.
        auto middle = across.begin() + static_cast<std::ptrdiff_t>(across.size() / 2);
        std::nth_element(across.begin(), middle, across.end());
        size_ = std::max(2.0f * *middle, kLeastCell);
        const auto count = static_cast<int64_t>(across.size());
        const int64_t most = std::max(kFewCells, kCellsPerBox * count);
        // For 100 boxes of median width 1 spread over 100 by 100 the limit is 400 cells: size 2
        // needs 51 * 51 = 2601, size 4 needs 26 * 26 = 676, and size 8 settles it with 13 * 13 =
        // 169.
        for (;;) {
            const auto columns = static_cast<int64_t>(std::floor((high.x - low.x) / size_)) + 1;
            const auto rows = static_cast<int64_t>(std::floor((high.y - low.y) / size_)) + 1;
            if (columns <= most && rows <= most && columns * rows <= most) {
                columns_ = static_cast<int32_t>(columns);
                rows_ = static_cast<int32_t>(rows);
                break;
            }
            size_ *= 2.0f;
        }
        origin_ = low;
        cells_.resize(static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
    }
    for (uint32_t slot = 0; slot < entries_.size(); ++slot) {
        Entry& entry = entries_[slot];
        if (entry.live) {
            // Place leaves loose alone when it uses cells, so an index left from the old layout
            // would make Unplace look in the wrong list.
            entry.loose = kNone;
            entry.span = Span{};
            Place(slot);
        }
    }
}

}  // namespace stackyard

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace stackyard {

// Unmoving boxes (the static triggers' bounds) sorted into square cells of
// the ground plane (x, z), for finding those a moving box overlaps: a query
// costs the cells it covers and the boxes in them, however many boxes lie
// elsewhere. Boxes much larger than a cell, or added outside the cells laid
// out, are looked at by every query until the cells are laid out again.
class TriggerGrid {
public:
    struct Box {
        glm::vec3 low{0.0f};
        glm::vec3 high{0.0f};
    };
    static constexpr uint32_t kNone = ~uint32_t{0};

    // A slot for `box` standing for `item`, until Remove.
    uint32_t Insert(const Box& box, void* item);
    void Update(uint32_t slot, const Box& box);
    void Remove(uint32_t slot);
    bool empty() const { return live_ == 0; }

    // Calls meet(item) once for each box that overlaps `box` (touching counts).
    template <class Meet>
    void Query(const Box& box, Meet&& meet) {
        if (stale_ || Lopsided()) {
            Lay();
        }
        for (const uint32_t slot : loose_) {
            ++visits_;
            if (Overlap(entries_[slot].box, box)) {
                meet(entries_[slot].item);
            }
        }
        if (columns_ == 0) {
            return;
        }
        const Span span = SpanOf(box);
        if (span.x1 < 0 || span.z1 < 0 || span.x0 >= columns_ || span.z0 >= rows_) {
            return;
        }
        const int32_t x0 = std::max(span.x0, 0);
        const int32_t z0 = std::max(span.z0, 0);
        const int32_t x1 = std::min(span.x1, columns_ - 1);
        const int32_t z1 = std::min(span.z1, rows_ - 1);
        for (int32_t z = z0; z <= z1; ++z) {
            for (int32_t x = x0; x <= x1; ++x) {
                ++visits_;
                for (const uint32_t slot : cells_[static_cast<size_t>(z * columns_ + x)]) {
                    const Entry& entry = entries_[slot];
                    ++visits_;
                    // A box in several cells is met in the first cell the two share.
                    if (std::max(entry.span.x0, x0) != x || std::max(entry.span.z0, z0) != z) {
                        continue;
                    }
                    if (Overlap(entry.box, box)) {
                        meet(entry.item);
                    }
                }
            }
        }
    }

    // Cells and boxes looked at by all queries so far.
    uint64_t visits() const { return visits_; }

private:
    struct Span {
        int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool operator==(const Span&) const = default;
    };
    struct Entry {
        Box box;
        void* item = nullptr;
        Span span;               // the cells it is in (none while loose)
        uint32_t loose = kNone;  // its place in loose_, if there
        bool live = false;
    };

    static bool Overlap(const Box& a, const Box& b) {
        return a.low.x <= b.high.x && a.high.x >= b.low.x && a.low.y <= b.high.y &&
               a.high.y >= b.low.y && a.low.z <= b.high.z && a.high.z >= b.low.z;
    }
    Span SpanOf(const Box& box) const;
    bool Fits(const Span& span) const;
    bool Lopsided() const;
    void Lay();
    void Place(uint32_t slot);
    void Unplace(uint32_t slot);

    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    std::vector<std::vector<uint32_t>> cells_;  // row by row
    std::vector<uint32_t> loose_;
    glm::vec2 origin_{0.0f};
    float size_ = 1.0f;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    size_t live_ = 0;
    size_t laidFor_ = 0;  // live boxes when the cells were laid out
    bool stale_ = false;
    uint64_t visits_ = 0;
};

}  // namespace stackyard

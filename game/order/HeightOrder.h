#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace stackyard {

// The one order the game builds and stacks in: by world height, and among
// equal heights by place in the list. A gate fills its lowest open piece
// first, a carrier fills its lowest free slot first and empties its highest
// occupied slot first; anything that plans for them (the simulator's
// autopilot) reads them in the same order.
//
// `heightOf(i)` is entry i's world height and is only asked for entries that
// `counts(i)` lets in; kNoEntry when none does.
struct HeightOrder {
    static constexpr size_t kNoEntry = static_cast<size_t>(-1);

    template <class Counts, class Height>
    static size_t Lowest(size_t count, Counts counts, Height heightOf) {
        return Pick(count, counts, heightOf, [](float a, float b) { return a < b; });
    }
    // The highest; among equal heights still the earlier in the list.
    template <class Counts, class Height>
    static size_t Highest(size_t count, Counts counts, Height heightOf) {
        return Pick(count, counts, heightOf, [](float a, float b) { return a > b; });
    }
    // Puts `entries` (given in list order) lowest first, keeping list order
    // among equal heights.
    template <class T, class Height>
    static void SortLowestFirst(std::vector<T>& entries, Height heightOf) {
        std::stable_sort(entries.begin(), entries.end(),
                         [&heightOf](const T& a, const T& b) { return heightOf(a) < heightOf(b); });
    }

    // Puts `entries` (given in list order) highest first, keeping list order
    // among equal heights: the order Highest() takes them out in.
    template <class T, class Height>
    static void SortHighestFirst(std::vector<T>& entries, Height heightOf) {
        std::stable_sort(entries.begin(), entries.end(),
                         [&heightOf](const T& a, const T& b) { return heightOf(a) > heightOf(b); });
    }

private:
    // A strict comparison keeps the earlier entry among equal heights.
    template <class Counts, class Height, class Before>
    static size_t Pick(size_t count, Counts counts, Height heightOf, Before before) {
        size_t chosen = kNoEntry;
        float chosenHeight = 0.0f;
        for (size_t i = 0; i < count; ++i) {
            if (!counts(i)) {
                continue;
            }
            const float height = heightOf(i);
            if (chosen == kNoEntry || before(height, chosenHeight)) {
                chosen = i;
                chosenHeight = height;
            }
        }
        return chosen;
    }
};

}  // namespace stackyard

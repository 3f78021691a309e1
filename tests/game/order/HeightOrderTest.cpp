/*
 * Checks picking the lowest and highest entry by height and sorting entries by height, with list
 * order settling ties. The functions under test take callbacks for the height and for whether an
 * entry counts, so a test can also record which entries are asked about.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/order/HeightOrder.h"

namespace stackyard {
namespace {

// The result when no entry counts, which includes an empty list.
constexpr size_t kNone = HeightOrder::kNoEntry;

TEST(HeightOrder, LowestAndHighestGoByHeightThenListOrderAmongWhatCounts) {
    struct Case {
        const char* name;
        std::vector<float> heights;
        std::vector<bool> counts;
        size_t lowest;
        size_t highest;
    };
    const std::vector<Case> cases = {
        {"plain column", {2, 0, 1}, {true, true, true}, 1, 0},
        {"flat row: the first both ways", {1, 1, 1}, {true, true, true}, 0, 0},
        {"ties below and above", {0, 3, 0, 3}, {true, true, true, true}, 0, 1},
        {"left out entries are never chosen", {0, 3, 1, 2}, {false, false, true, true}, 2, 3},
        {"a negative height is lowest", {0.5f, -2, 7}, {true, true, true}, 1, 2},
        {"nothing counts", {1, 2}, {false, false}, kNone, kNone},
        {"empty", {}, {}, kNone, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<size_t> asked;
        const auto counts = [&](size_t i) { return static_cast<bool>(c.counts[i]); };
        const auto height = [&](size_t i) {
            asked.push_back(i);
            return c.heights[i];
        };
        EXPECT_EQ(HeightOrder::Lowest(c.heights.size(), counts, height), c.lowest);
        // Runs before Highest is called, so the recorded indices are those of Lowest alone.
        for (size_t i : asked) {
            EXPECT_TRUE(c.counts[i]) << "height asked of a left-out entry " << i;
        }
        EXPECT_EQ(HeightOrder::Highest(c.heights.size(), counts, height), c.highest);
    }
}

TEST(HeightOrder, SortingKeepsListOrderAmongEqualHeights) {
    // The letters mark list positions: d has height 0, b and e have 1, and a, c and f have 2, so a
    // stable sort spells "dbeacf". An unstable one could swap letters within a group.
    std::vector<std::pair<float, char>> entries = {{2, 'a'}, {1, 'b'}, {2, 'c'},
                                                   {0, 'd'}, {1, 'e'}, {2, 'f'}};
    HeightOrder::SortLowestFirst(entries, [](const auto& e) { return e.first; });
    std::string order;
    for (const auto& e : entries) {
        order += e.second;
    }
    EXPECT_EQ(order, "dbeacf");
}

}  // namespace
}  // namespace stackyard

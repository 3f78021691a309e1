/*
 * Checks PlaneGrid's nearest-point search against a brute-force scan. Points go into both a vector
 * and the grid, and an index means the same point in both, so results can be compared as plain
 * indices. Each layout is first queried with a changing filter, then queried again while points
 * move. The closing test covers an empty grid and filters that reject points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/PlaneGrid.h"
#include "platform/services/Random.h"

namespace stackyard {
namespace {

// What the grid must agree with: every point in order, strictly nearer wins.
template <class Accept>
uint32_t Scan(const std::vector<glm::vec2>& points, const glm::vec2& from, Accept accept) {
    uint32_t best = PlaneGrid::kNone;
    float bestDistance = 0.0f;
    for (uint32_t i = 0; i < points.size(); ++i) {
        if (!accept(i)) {
            continue;
        }
        const float distance = glm::distance(points[i], from);
        // Strict less-than keeps the lowest index on a tie; the kNone test lets the first accepted
        // point in, whatever its distance.
        if (best == PlaneGrid::kNone || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

struct Layout {
    std::string name;
    float cell;
    // A point for index i of n.
    glm::vec2 (*place)(Random& random, int i, int n);
};

// Lattices put many points at equal distances (ties must go to the first
// added), a pile puts several on one spot, a spread forces larger cells.
const Layout kLayouts[] = {
    {"lattice", 4.0f,
     [](Random&, int i, int) { return glm::vec2(i % 13 * 2.0f + 1.0f, i / 13 * 2.0f + 1.0f); }},
    {"lattice in reverse", 1.5f,
     [](Random&, int i, int n) {
         // Index 0 gets the far end: with n = 150, j is 149 and the point is (10, 32), so ties
         // must follow the order of adding, not position.
         const int j = n - 1 - i;
         return glm::vec2(j % 9 * 2.0f, j / 9 * 2.0f);
     }},
    {"scattered", 3.0f,
     [](Random& r, int, int) { return glm::vec2(r.Range(-40.0f, 40.0f), r.Range(-40.0f, 40.0f)); }},
    {"piled", 2.0f,
     [](Random& r, int i, int) {
         // Indices 0, 3, 6 and so on share one spot, so 50 of 150 points tie exactly.
         return i % 3 == 0 ? glm::vec2(5.0f, 5.0f) : glm::vec2(r.Range(0.0f, 10.0f), 0.5f);
     }},
    {"spread far apart", 0.5f,
     [](Random& r, int, int) {
         return glm::vec2(r.Range(-5000.0f, 5000.0f), r.Range(-20.0f, 20.0f));
     }},
};

TEST(PlaneGridTest, FindsWhatAScanInOrderFinds) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        // Seeded anew for each layout, so a failure repeats whichever layouts ran before it.
        Random random(7);
        constexpr int kPoints = 150;
        std::vector<glm::vec2> points;
        PlaneGrid grid(layout.cell);
        for (int i = 0; i < kPoints; ++i) {
            points.push_back(layout.place(random, i, kPoints));
            EXPECT_EQ(grid.Add(points.back()), static_cast<uint32_t>(i));
        }
        std::vector<bool> taken(kPoints, false);
        for (int query = 0; query < 400; ++query) {
            // Some asked from far outside every cell; the points taken away change.
            const float reach = query % 5 == 0 ? 200.0f : 30.0f;
            // Every seventh query starts exactly on a point, where the distance is zero unless
            // that point is taken.
            const glm::vec2 from = query % 7 == 0 ? points[static_cast<size_t>(query) % kPoints]
                                                  : glm::vec2(random.Range(-reach, reach),
                                                              random.Range(-reach, reach));
            // Even queries take a point away and odd ones give one back, before either search
            // runs, so both see the same filter.
            taken[static_cast<size_t>(random.Range(0, kPoints))] = query % 2 == 0;
            const auto accept = [&taken](uint32_t i) { return !taken[i]; };
            ASSERT_EQ(grid.Nearest(from, accept), Scan(points, from, accept))
                << "query " << query << " from " << from.x << ", " << from.y;
        }
        // Moved points are found where they went.
        for (int move = 0; move < 60; ++move) {
            const auto index = static_cast<uint32_t>(random.Range(0, kPoints));
            // Every third move lands on the next point's spot, wrapping from 149 to 0, which makes
            // an exact tie.
            points[index] =
                move % 3 == 0 ? points[(index + 1) % kPoints]
                              : glm::vec2(random.Range(-60.0f, 60.0f), random.Range(-60.0f, 60.0f));
            grid.Move(index, points[index]);
            const glm::vec2 from(random.Range(-50.0f, 50.0f), random.Range(-50.0f, 50.0f));
            const auto all = [](uint32_t) { return true; };
            ASSERT_EQ(grid.Nearest(from, all), Scan(points, from, all)) << "move " << move;
        }
    }
}

TEST(PlaneGridTest, NothingToFind) {
    PlaneGrid empty(2.0f);
    EXPECT_EQ(empty.Nearest({0, 0}, [](uint32_t) { return true; }), PlaneGrid::kNone);
    PlaneGrid grid(2.0f);
    grid.Add({1, 1});
    grid.Add({3, 1});
    EXPECT_EQ(grid.Nearest({0, 0}, [](uint32_t) { return false; }), PlaneGrid::kNone);
    // Point 1 is nearer but refused, so the search has to carry on to point 0.
    EXPECT_EQ(grid.Nearest({100, 0}, [](uint32_t i) { return i == 0; }), 0u);
}

}  // namespace
}  // namespace stackyard

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <Recast.h>

#include "platform/navigation/NavMeshErosion.h"
#include "platform/services/Random.h"

namespace stackyard {
namespace {

struct HeightfieldFreer {
    void operator()(rcHeightfield* h) const { rcFreeHeightField(h); }
};
struct CompactFreer {
    void operator()(rcCompactHeightfield* c) const { rcFreeCompactHeightfield(c); }
};
using Compact = std::unique_ptr<rcCompactHeightfield, CompactFreer>;

constexpr int kWalkableHeight = 20;
constexpr int kWalkableClimb = 3;

using Solid = std::unique_ptr<rcHeightfield, HeightfieldFreer>;

// A grid of columns of up to three random spans (some columns empty, some
// spans unwalkable), so that spans have neighbours on some sides only, at
// steps too high to climb, in layers above each other.
Solid RandomSolid(Random& random, int width, int height) {
    rcContext context(false);
    Solid solid(rcAllocHeightfield());
    const float low[3] = {0, 0, 0};
    const float high[3] = {width * 0.3f, 10, height * 0.3f};
    EXPECT_TRUE(rcCreateHeightfield(&context, *solid, width, height, low, high, 0.3f, 0.1f));
    for (int z = 0; z < height; ++z) {
        for (int x = 0; x < width; ++x) {
            const int spans = random.Range(0, 10) == 0 ? 0 : random.Range(1, 4);
            int bottom = random.Range(0, 4);
            for (int s = 0; s < spans; ++s) {
                const int top = bottom + random.Range(1, 6);
                const unsigned char area =
                    random.Range(0, 12) == 0 ? RC_NULL_AREA : RC_WALKABLE_AREA;
                EXPECT_TRUE(rcAddSpan(&context, *solid, x, z, static_cast<unsigned short>(bottom),
                                      static_cast<unsigned short>(top), area, kWalkableClimb));
                bottom = top + random.Range(kWalkableHeight - 4, kWalkableHeight + 6);
            }
        }
    }
    return solid;
}

// Its compact heightfield by Recast, with some spans made unwalkable as
// marked areas would be.
Compact RandomCompact(Random& random, int width, int height) {
    rcContext context(false);
    Solid solid = RandomSolid(random, width, height);
    Compact compact(rcAllocCompactHeightfield());
    EXPECT_TRUE(
        rcBuildCompactHeightfield(&context, kWalkableHeight, kWalkableClimb, *solid, *compact));
    for (int i = 0; i < compact->spanCount; ++i) {
        if (random.Range(0, 25) == 0) {
            compact->areas[i] = RC_NULL_AREA;
        }
    }
    return compact;
}

std::vector<unsigned char> Areas(const rcCompactHeightfield& compact) {
    return {compact.areas, compact.areas + compact.spanCount};
}

// The same spans are left walkable as by Recast's own erosion, for the radii
// taken here and those handed on to Recast.
TEST(NavMeshErosion, LeavesTheSameSpansWalkableAsRecast) {
    Random random;
    random.Seed(21);
    rcContext context(false);
    for (int round = 0; round < 12; ++round) {
        const int width = random.Range(1, 40);
        const int height = random.Range(1, 40);
        const auto seed = static_cast<uint64_t>(random.Range(0, 1 << 30));
        for (int radius : {0, 1, 2, 3}) {
            SCOPED_TRACE(::testing::Message() << "round " << round << ", " << width << " x "
                                              << height << ", radius " << radius);
            Random same;
            same.Seed(seed);
            Compact ours = RandomCompact(same, width, height);
            same.Seed(seed);
            Compact recast = RandomCompact(same, width, height);
            ASSERT_EQ(Areas(*ours), Areas(*recast));
            ASSERT_TRUE(ErodeWalkableArea(context, radius, *ours));
            ASSERT_TRUE(rcErodeWalkableArea(&context, radius, *recast));
            EXPECT_EQ(Areas(*ours), Areas(*recast));
        }
    }
}

}  // namespace
}  // namespace stackyard

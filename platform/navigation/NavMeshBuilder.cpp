#include "platform/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <RecastAlloc.h>
#include <glm/glm.hpp>

#include "platform/navigation/NavMeshErosion.h"
#include "platform/navigation/NavMeshGeometry.h"

namespace stackyard {

namespace {

constexpr unsigned short kWalkFlag = 1;  // the one polygon flag agents' filters accept

// Keeps Recast's first error for the report.
class BuildContext : public rcContext {
public:
    // Timers are switched off as only the log is used here.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        // Later errors tend to follow from the first, so an error already stored is not replaced.
        if (category == RC_LOG_ERROR && firstError.empty()) {
            firstError.assign(message, static_cast<size_t>(length));
        }
    }
};

// Lets unique_ptr release Recast objects through their own free functions on every early return.
// The function is a template argument, so the deleter holds no state.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;

// A span from the heightfield's own pools, as rcAddSpan takes them.
rcSpan* NewSpan(rcHeightfield& solid) {
    // Refills when one span is left as well as when none is. The new pool's last item links to the
    // old list, so the leftover span is not lost.
    if (!solid.freelist || !solid.freelist->next) {
        auto* pool = static_cast<rcSpanPool*>(rcAlloc(sizeof(rcSpanPool), RC_ALLOC_PERM));
        if (!pool) {
            return nullptr;
        }
        // Linked into the heightfield, which frees its pools when it is freed itself.
        pool->next = solid.pools;
        solid.pools = pool;
        // Pushed from last to first, so spans are handed out in rising address order.
        for (int i = RC_SPANS_PER_POOL - 1; i >= 0; --i) {
            pool->items[i].next = solid.freelist;
            solid.freelist = &pool->items[i];
        }
    }
    rcSpan* span = solid.freelist;
    solid.freelist = span->next;
    return span;
}

// Fills each upright box as one solid span in every cell it overlaps (the
// separating axes being the grid's and the box's own), as Recast would from
// its faces (a flat top ends at the top of the cell above it), only solid and
// much faster: a level's floor covers every cell, and its columns are empty.
bool AddBlocks(rcContext& context, const NavMeshGeometry& geometry, const rcConfig& config,
               rcHeightfield& solid) {
    // Span heights live in narrow bit fields, so both ends are clamped to this. Bottom stops one
    // below it to leave room for a span at least one cell high.
    const float most = static_cast<float>(RC_SPAN_MAX_HEIGHT);
    const float cs = config.cs;
    std::vector<char> inColumn;
    std::vector<char> inRow;
    for (const auto& block : geometry.blocks) {
        // The cells x0 up to but not including x1, and likewise in z, cover the box's bounds cut
        // to the grid. A box outside the grid gives an empty range.
        const int x0 =
            std::max(0, static_cast<int>(std::floor((block.low.x - config.bmin[0]) / cs)));
        const int z0 =
            std::max(0, static_cast<int>(std::floor((block.low.z - config.bmin[2]) / cs)));
        const int x1 = std::min(config.width,
                                static_cast<int>(std::ceil((block.high.x - config.bmin[0]) / cs)));
        const int z1 = std::min(config.height,
                                static_cast<int>(std::ceil((block.high.z - config.bmin[2]) / cs)));
        // The small addition keeps a height that division left just under a whole cell from
        // dropping to the cell below.
        const float bottom = std::clamp(
            std::floor((block.bottom - config.bmin[1]) / config.ch + 1e-3f), 0.0f, most - 1);
        // With cells 0.1 high and the grid's bottom at 0, a top at 0.2 gives floor(2.001) + 1 = 3.
        // BuildTile later lowers the mesh by one cell, which brings it back to 0.2.
        const float top = std::clamp(
            std::floor((block.top - config.bmin[1]) / config.ch + 1e-3f) + 1.0f, bottom + 1, most);
        const auto smin = static_cast<unsigned short>(bottom);
        const auto smax = static_cast<unsigned short>(top);
        // A box that is not walkable still fills its cells, so it blocks the way without offering
        // a floor.
        const unsigned char area = block.walkable ? RC_WALKABLE_AREA : RC_NULL_AREA;
        // A cell's half width seen along each of the box's axes.
        const float padU = 0.5f * cs * (std::abs(block.axisU.x) + std::abs(block.axisU.y));
        // For cells 0.2 wide this is 0.1 for a box square to the grid and about 0.141 for one
        // turned 45 degrees.
        const float padV = 0.5f * cs * (std::abs(block.axisV.x) + std::abs(block.axisV.y));
        // Square to the grid, the test of a cell splits into one of its column
        // and one of its row (the products with 0 and 1 are exact): each is
        // made once, not once a cell.
        const bool square = block.axisU == glm::vec2(1, 0) && block.axisV == glm::vec2(0, 1) &&
                            std::isfinite(block.center.x) && std::isfinite(block.center.y) &&
                            std::isfinite(block.half.x) && std::isfinite(block.half.y);
        // Boxes with infinite or NaN values take the general path, since infinity times 0 is NaN
        // and the split test would then differ from the dot products.
        if (square) {
            // Both buffers are reused from box to box, and assign clears the last box's marks.
            inColumn.assign(static_cast<size_t>(std::max(0, x1 - x0)), 0);
            inRow.assign(static_cast<size_t>(std::max(0, z1 - z0)), 0);
            for (int x = x0; x < x1; ++x) {
                const float offset = config.bmin[0] + (x + 0.5f) * cs - block.center.x;
                // Strictly less, so a cell that only touches the box's side stays empty.
                inColumn[x - x0] = std::abs(offset) < block.half.x + padU;
            }
            for (int z = z0; z < z1; ++z) {
                const float offset = config.bmin[2] + (z + 0.5f) * cs - block.center.y;
                inRow[z - z0] = std::abs(offset) < block.half.y + padV;
            }
        }
        for (int z = z0; z < z1; ++z) {
            if (square && !inRow[z - z0]) {
                continue;
            }
            for (int x = x0; x < x1; ++x) {
                if (square) {
                    if (!inColumn[x - x0]) {
                        continue;
                    }
                } else {
                    const glm::vec2 offset(config.bmin[0] + (x + 0.5f) * cs - block.center.x,
                                           config.bmin[2] + (z + 0.5f) * cs - block.center.y);
                    // Outside along either of the box's axes is enough to skip the cell. The
                    // grid's own axes were dealt with by the cell ranges above.
                    if (std::abs(glm::dot(offset, block.axisU)) >= block.half.x + padU ||
                        std::abs(glm::dot(offset, block.axisV)) >= block.half.y + padV) {
                        continue;
                    }
                }
                // A reference to the head of the column's list, so assigning to it below puts the
                // span into the heightfield.
                rcSpan*& column = solid.spans[x + z * solid.width];
                if (column) {
                    // The column already holds something, so Recast has to merge overlaps and keep
                    // the spans in order of height.
                    if (!rcAddSpan(&context, solid, x, z, smin, smax, area, config.walkableClimb)) {
                        return false;
                    }
                    continue;
                }
                // An empty column needs no merging or sorting, so the span becomes its whole list.
                rcSpan* span = NewSpan(solid);
                if (!span) {
                    return false;
                }
                span->smin = smin;
                span->smax = smax;
                span->area = area;
                span->next = nullptr;
                column = span;
            }
        }
    }
    return true;
}

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

NavMeshPtr NavMeshBuilder::Build(const NavMeshGeometry& geometry) {
    auto tile = BuildTile(geometry);
    if (!tile) {
        return nullptr;
    }
    NavMeshPtr mesh = MeshFromTile(*tile);
    if (!mesh) {
        // BuildTile sets its own message, but MeshFromTile sets none, so this is done here.
        error_ = "the Detour mesh failed";
    }
    return mesh;
}

NavMeshPtr NavMeshBuilder::MeshFromTile(const std::vector<unsigned char>& tile) {
    // The mesh will own and later free this memory, so it must come from Detour's allocator.
    // Copying also leaves the caller's bytes untouched by the links Detour writes into a tile.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data) {
        return nullptr;
    }
    std::memcpy(data, tile.data(), tile.size());
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh ||
        dtStatusFailed(mesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        // The mesh takes over the data only when init succeeds, so until then it is freed here.
        dtFree(data);
        return nullptr;
    }
    return mesh;
}

std::optional<std::vector<unsigned char>> NavMeshBuilder::BuildTile(
    const NavMeshGeometry& geometry) {
    error_.clear();
    if (geometry.walkableParts == 0) {
        error_ = "nothing walkable";
        return std::nullopt;
    }
    BuildContext context;
    auto fail = [&](const char* stage) {
        error_ = std::string(stage) + " failed";
        if (!context.firstError.empty()) {
            error_ += ": " + context.firstError;
        }
        return std::nullopt;
    };

    rcConfig config;
    std::memset(&config, 0, sizeof(config));
    config.cs = settings_.cellSize;
    config.ch = settings_.cellHeight;
    config.walkableSlopeAngle = settings_.maxSlope;
    config.walkableHeight = static_cast<int>(std::ceil(settings_.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings_.maxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings_.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = 6;

    const float* vertices = geometry.vertices.data();
    const int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
    const int triangleCount = static_cast<int>(geometry.areas.size());
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (int i = 0; i < vertexCount; ++i) {
        const glm::vec3 v(vertices[i * 3], vertices[i * 3 + 1], vertices[i * 3 + 2]);
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    for (const auto& block : geometry.blocks) {
        low = glm::min(low, block.low);
        high = glm::max(high, block.high);
    }
    // Heights count in cells from the bottom: from a multiple of the cell
    // height, surfaces at round heights come out exact.
    low.y = std::floor(low.y / config.ch + 1e-3f) * config.ch;
    // Recast sizes its grid in ints and allocates a column a cell: a level
    // wider than this (a stray huge collider) is refused, not overflowed.
    constexpr float kMostCells = 8192.0f;
    if (!((high.x - low.x) / config.cs < kMostCells && (high.z - low.z) / config.cs < kMostCells &&
          high.y - low.y < kMostCells * config.ch)) {
        error_ = "the level's geometry spans more than 8192 cells across or up";
        return std::nullopt;
    }
    rcVcopy(config.bmin, &low.x);
    rcVcopy(config.bmax, &high.x);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        return fail("the heightfield");
    }
    if (!AddBlocks(context, geometry, config, *solid)) {
        return fail("filling boxes");
    }
    if (triangleCount > 0 &&
        !rcRasterizeTriangles(&context, vertices, vertexCount, geometry.triangles.data(),
                              geometry.areas.data(), triangleCount, *solid, config.walkableClimb)) {
        return fail("rasterizing");
    }
    // No ledge filter: erosion already keeps agents their radius from drops.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    CompactHeightfield compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight,
                                               config.walkableClimb, *solid, *compact)) {
        return fail("the compact heightfield");
    }
    solid.reset();
    if (!ErodeWalkableArea(context, config.walkableRadius, *compact)) {
        return fail("eroding");
    }
    // Monotone regions: a fraction of the watershed's cost, and polygons long
    // and thin, which paths through them do not mind.
    if (!rcBuildRegionsMonotone(&context, *compact, 0, config.minRegionArea,
                                config.mergeRegionArea)) {
        return fail("the regions");
    }
    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError,
                                      config.maxEdgeLen, *contours)) {
        return fail("the contours");
    }
    PolyMesh polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) {
        return fail("the polygons");
    }
    if (polygons->npolys == 0) {
        error_ = "nothing walkable left (too narrow or too low for the agent)";
        return std::nullopt;
    }
    for (int i = 0; i < polygons->npolys; ++i) {
        polygons->flags[i] = polygons->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    // No detail mesh: floors and ramps are planes, so the polygons' own corners
    // carry their heights, and Detour triangulates them itself.
    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.walkableHeight = settings_.agentHeight;
    params.walkableRadius = settings_.agentRadius;
    params.walkableClimb = settings_.maxClimb;
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    // Recast puts a surface at the top of the cell above it; agents walk on the
    // surface itself.
    params.bmin[1] -= config.ch;
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error_ = "the Detour tile failed (too many vertices for one tile?)";
        return std::nullopt;
    }
    std::vector<unsigned char> tile(data, data + size);
    dtFree(data);
    return tile;
}

}  // namespace stackyard

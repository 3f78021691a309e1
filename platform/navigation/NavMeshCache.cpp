/*
 * Serves navigation tiles from a short list of recent cuts, so geometry and settings seen before
 * cost a key comparison instead of a Recast run. KeyOf flattens both inputs into one byte string,
 * and Tile looks that string up, cuts on a miss, and leaves the entry it used at the front. The
 * order of the list therefore records use, and the back is what gets dropped.
 */
#include "platform/navigation/NavMeshCache.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/navigation/NavMeshGeometry.h"

namespace stackyard {

namespace {

template <class T>
void Append(std::string& key, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    key.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

template <class T>
void AppendAll(std::string& key, const std::vector<T>& values) {
    // The count goes first so neighbouring arrays cannot run together: without it, three 4-byte
    // vertices and no triangles could give the same bytes as no vertices and three triangle
    // indices.
    Append(key, values.size());
    key.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

// Field by field, so padding never counts and every bit of every value does.
std::string KeyOf(const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
    std::string key;
    key.reserve(64 + geometry.blocks.size() * 64 + geometry.vertices.size() * 4 +
                geometry.triangles.size() * 4 + geometry.areas.size());
    for (float value : {settings.agentRadius, settings.agentHeight, settings.maxClimb,
                        settings.maxSlope, settings.cellSize, settings.cellHeight}) {
        Append(key, value);
    }
    Append(key, geometry.blocks.size());
    for (const NavMeshGeometry::Block& block : geometry.blocks) {
        for (const glm::vec2& pair : {block.center, block.axisU, block.axisV, block.half}) {
            Append(key, pair.x);
            Append(key, pair.y);
        }
        for (const glm::vec3& bound : {block.low, block.high}) {
            Append(key, bound.x);
            Append(key, bound.y);
            Append(key, bound.z);
        }
        Append(key, block.bottom);
        Append(key, block.top);
        Append(key, block.walkable);
    }
    AppendAll(key, geometry.vertices);
    AppendAll(key, geometry.triangles);
    AppendAll(key, geometry.areas);
    Append(key, geometry.walkableParts);
    return key;
}

}  // namespace

const std::vector<unsigned char>* NavMeshCache::Tile(const NavMeshGeometry& geometry,
                                                     const NavMeshSettings& settings,
                                                     std::string& error) {
    std::string key = KeyOf(geometry, settings);
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& entry) { return entry.key == key; });
    if (found == entries_.end()) {
        NavMeshBuilder builder(settings);
        auto tile = builder.BuildTile(geometry);
        ++cuts_;
        // A failed cut is kept too, with an empty tile and its error, so asking again for the same
        // hopeless geometry does not run Recast again.
        entries_.push_front(Entry{std::move(key),
                                  tile ? std::move(*tile) : std::vector<unsigned char>{},
                                  builder.error()});
        if (entries_.size() > kKept) {
            entries_.pop_back();
        }
    } else if (found != entries_.begin()) {
        // Moves the hit to the front and shifts those before it back by one: with A B C D, asking
        // for C leaves C A B D.
        std::rotate(entries_.begin(), found, found + 1);
    }
    const Entry& entry = entries_.front();
    error = entry.error;
    // Points into the front entry, which a later call may move or drop.
    return entry.tile.empty() ? nullptr : &entry.tile;
}

}  // namespace stackyard

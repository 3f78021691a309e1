#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshSettings.h"

namespace stackyard {

struct NavMeshGeometry;

// The last few meshes cut, by exactly what they were cut from. Cutting the
// same geometry with the same settings again (a rebuild asked for when
// nothing that is ground changed, a level played again) copies the tile
// Recast made the first time: the very same mesh, for a fraction of the cost.
class NavMeshCache {
public:
    static constexpr size_t kKept = 4;

    // The tile of `geometry` cut with `settings` (NavMeshBuilder::MeshFromTile
    // makes the mesh), kept until the next call; none, with `error` saying
    // why, when there is nothing to walk on.
    const std::vector<unsigned char>* Tile(const NavMeshGeometry& geometry,
                                           const NavMeshSettings& settings, std::string& error);

    // How many times Recast ran.
    size_t cuts() const { return cuts_; }

private:
    struct Entry {
        std::string key;  // the settings and the geometry, byte for byte
        std::vector<unsigned char> tile;
        std::string error;  // no tile: why
    };
    std::deque<Entry> entries_;  // the latest first
    size_t cuts_ = 0;
};

}  // namespace stackyard

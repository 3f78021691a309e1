#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshSettings.h"

class dtNavMesh;

namespace stackyard {

struct NavMeshGeometry;

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Cuts a navigation mesh (one Detour tile) out of collected geometry with Recast.
class NavMeshBuilder {
public:
    explicit NavMeshBuilder(const NavMeshSettings& settings) : settings_(settings) {}

    // None when the geometry holds nothing walkable or a stage fails; error() says which.
    NavMeshPtr Build(const NavMeshGeometry& geometry);
    // The tile as Detour stores it, from which MeshFromTile makes the mesh.
    std::optional<std::vector<unsigned char>> BuildTile(const NavMeshGeometry& geometry);
    const std::string& error() const { return error_; }

    // A mesh of its own on a copy of the tile; none if Detour refuses it.
    static NavMeshPtr MeshFromTile(const std::vector<unsigned char>& tile);

private:
    NavMeshSettings settings_;
    std::string error_;
};

}  // namespace stackyard

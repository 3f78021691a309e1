#pragma once

#include <memory>
#include <string>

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
    const std::string& error() const { return error_; }

private:
    NavMeshSettings settings_;
    std::string error_;
};

}  // namespace stackyard

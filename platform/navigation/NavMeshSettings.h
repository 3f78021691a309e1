#pragma once

namespace stackyard {

// How a navigation mesh is cut from the level: the agent it is made for and
// the size of the voxels it is measured in.
struct NavMeshSettings {
    float agentRadius = 0.5f;  // the mesh keeps this far from walls and obstacles
    float agentHeight = 2.0f;  // headroom needed to walk under something
    float maxClimb = 0.4f;     // the highest step walked up
    float maxSlope = 45.0f;    // degrees; steeper faces are not walked on
    float cellSize = 0.3f;     // across, in metres
    float cellHeight = 0.1f;   // up, in metres
};

}  // namespace stackyard

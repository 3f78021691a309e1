#pragma once

#include "platform/navigation/NavMeshSettings.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

// Put on a level's root: cuts the navigation mesh from the level after its
// first frame (and again whenever it becomes active later), as soon as the
// mesh is needed, and at once on Build. While it is inactive or gone, its mesh
// is gone too.
class NavSurface : public Component {
    STACKYARD_COMPONENT(NavSurface)
public:
    float agentRadius = NavMeshSettings{}.agentRadius;
    float agentHeight = NavMeshSettings{}.agentHeight;
    float maxClimb = NavMeshSettings{}.maxClimb;
    float maxSlope = NavMeshSettings{}.maxSlope;
    float cellSize = NavMeshSettings{}.cellSize;
    float cellHeight = NavMeshSettings{}.cellHeight;

    void Build();
    NavMeshSettings settings() const;

    void OnActivate() override;
    void OnFirstFrame() override;
    void OnDeactivate() override;

    static void Describe(Describer<NavSurface>& d) {
        d.Field("agentRadius", &NavSurface::agentRadius)
            .AtLeast(0)
            .Field("agentHeight", &NavSurface::agentHeight)
            .Above(0)
            .Field("maxClimb", &NavSurface::maxClimb)
            .AtLeast(0)
            .Field("maxSlope", &NavSurface::maxSlope)
            .Range(0, Excluded{90})  // degrees
            .Field("cellSize", &NavSurface::cellSize)
            .Above(0)
            .Field("cellHeight", &NavSurface::cellHeight)
            .Above(0)
            .Operation("Build", &NavSurface::Build);
    }

private:
    void BuildSoon();  // at the first frame and on activation: when first needed
    bool started_ = false;
};

}  // namespace stackyard

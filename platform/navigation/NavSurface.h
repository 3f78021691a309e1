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
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<NavSurface>& d) {
        d.Field("agentRadius", &NavSurface::agentRadius)
            .Field("agentHeight", &NavSurface::agentHeight)
            .Field("maxClimb", &NavSurface::maxClimb)
            .Field("maxSlope", &NavSurface::maxSlope)
            .Field("cellSize", &NavSurface::cellSize)
            .Field("cellHeight", &NavSurface::cellHeight)
            .Operation("Build", &NavSurface::Build);
    }

private:
    void BuildSoon();  // at the first frame and on activation: when first needed
    bool started_ = false;
};

}  // namespace stackyard

#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/Ref.h"

namespace stackyard {

class SceneObject;
class NavAgent;
class NavigationCrowd;

// The navigation mesh of the level and the crowd of agents walking on it
// (Recast and Detour), added with engine.AddSystem<NavigationSystem>().
//
// The mesh is cut from the static geometry under one root object (the level):
// active, enabled, solid colliders on objects with no body on them or above
// them. Triggers are no ground, and neither is anything with a DynamicBody or
// CharacterBody (carriers, loose props). Colliders under an active
// NavBlocker block: the mesh goes round them, never over them. Faces
// flatter than maxSlope are walkable, joined where steps are within maxClimb
// and there is agentHeight of headroom, kept agentRadius from what blocks.
//
// Agents move after routines and tweens, each frame, in the order they joined.
class NavigationSystem : public EngineSystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // Replaces the mesh with one cut from the geometry under `root` (a live
    // object); agents rejoin where they stand and walk on to their
    // destinations. On failure there is no mesh, agents stand still, and a
    // line naming the root says why.
    bool Build(SceneObject& root, const NavMeshSettings& settings = {});
    // Build, put off until the mesh is first needed: a query, an agent joining
    // or asking for a destination, or the agents' next move. What is cut then is what stands then,
    // so when the level changes what blocks in the same frame (obstacles appearing at their first
    // frames) the mesh is cut once, not twice. While agents wait for destinations asked before, it
    // builds at once, as they would ask again on the mesh there is now.
    void BuildSoon(SceneObject& root, const NavMeshSettings& settings = {});
    void Clear();
    bool hasMesh() const;
    // The object the mesh was cut under (none once it is destroyed).
    SceneObject* root() const { return root_.Get(); }

    // The point of the mesh nearest to `position`, within `range` along each axis.
    bool NearestPointOnMesh(const glm::vec3& position, float range, glm::vec3& onMesh) const;
    // The corners of the shortest walk from `from` to `to`, both ends included;
    // false when either end is off the mesh. A walk that cannot reach `to` ends
    // as near to it as it gets.
    bool FindPath(const glm::vec3& from, const glm::vec3& to,
                  std::vector<glm::vec3>& corners) const;

    // Something under `object` changed what blocks: when it stands under the
    // root, the mesh is cut again before agents move next.
    void MarkChanged(const SceneObject& object);

    void AfterRoutines(double frameTime) override;

    size_t agentCount() const;
    // How many meshes were cut with Recast; the others were copies of one cut
    // before from the same geometry.
    size_t meshCuts() const { return meshes_.cuts(); }

private:
    friend class NavAgent;
    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    bool SetGoal(NavAgent& agent, const glm::vec3& target);
    void ResetPath(NavAgent& agent);

    // Cuts the mesh BuildSoon put off, if any, before it is looked at.
    void CutPending() const;

    Ref<SceneObject> root_;
    NavMeshSettings settings_;
    bool rebuild_ = false;
    bool pending_ = false;  // BuildSoon asked; nothing has looked at the mesh since
    NavMeshCache meshes_;
    std::unique_ptr<NavigationCrowd> crowd_;
};

}  // namespace stackyard

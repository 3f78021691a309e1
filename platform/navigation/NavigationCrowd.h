#pragma once

// The Detour side of NavigationSystem; only the navigation layer includes this.

#include <memory>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <glm/glm.hpp>

#include "platform/navigation/NavMeshBuilder.h"

namespace stackyard {

class NavAgent;

// A mesh, a query on it, and the crowd of agents walking it.
class NavigationCrowd {
public:
    NavigationCrowd();
    ~NavigationCrowd();
    NavigationCrowd(const NavigationCrowd&) = delete;
    NavigationCrowd& operator=(const NavigationCrowd&) = delete;

    // None clears the mesh. Agents leave the old crowd and join the new one
    // where they stand, asking again for the destinations they had.
    void SetMesh(NavMeshPtr mesh);
    bool hasMesh() const { return mesh_ != nullptr; }

    bool NearestPointOnMesh(const glm::vec3& position, const glm::vec3& range,
                            glm::vec3& onMesh) const;
    bool FindPath(const glm::vec3& from, const glm::vec3& to,
                  std::vector<glm::vec3>& corners) const;

    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    bool SetGoal(NavAgent& agent, const glm::vec3& target);
    void ResetPath(NavAgent& agent);
    void Update(float frameTime);
    size_t agentCount() const { return agents_.size(); }
    // Some agent has asked for a destination it will ask again for on a new mesh.
    bool anyGoalAsked() const;

private:
    struct AgentRecord;
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    };

    static AgentRecord* Record(const NavAgent& agent);
    static dtCrowdAgentParams ParamsOf(const NavAgent& agent, bool nearGoal);
    void MakeCrowd();
    void Join(AgentRecord& record);
    void Leave(AgentRecord& record);
    bool Request(AgentRecord& record);
    void Halt(AgentRecord& record);
    void WriteBack(AgentRecord& record, float frameTime);

    NavMeshPtr mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    int capacity_ = 32;
    dtQueryFilter filter_;
    std::vector<std::unique_ptr<AgentRecord>> agents_;  // in the order they joined
};

}  // namespace stackyard

/*
 * Walks agents over the current mesh with Detour's crowd and carries the result back to their
 * scene objects. Each agent has a record of what was asked of it that outlives the mesh, so
 * SetMesh can take everyone out of the old crowd, make a query and a crowd on the new mesh, and
 * join them again with their targets. Update passes on changed parameters and moves made from
 * outside, then steps the crowd, and WriteBack copies position, velocity, distance left and
 * facing. Without a mesh, goals are only remembered and path queries find nothing.
 */
#include "platform/navigation/NavigationCrowd.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/navigation/NavAgent.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

namespace {

constexpr float kMaxAgentRadius = 2.0f;  // sizes the crowd's neighbour grid
constexpr float kArrival = 0.05f;        // metres from the destination that count as there
constexpr float kTurnSpeed = 0.1f;       // below this pace an agent keeps its facing
constexpr int kQueryNodes = 2048;
constexpr int kMaxPath = 256;
// Half extents: the search box reaches 5 metres each way from the point.
const glm::vec3 kDestinationRange{5.0f, 5.0f, 5.0f};

// Compares just what can differ between two results of ParamsOf; the remaining fields are
// constants or multiples of the radius.
bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.updateFlags == b.updateFlags;
}

}  // namespace

// `index` and `moving` belong to the present crowd and are reset by Leave; `wantsTarget` and
// `target` survive it, which is how a walk resumes in the next crowd.
struct NavigationCrowd::AgentRecord {
    NavAgent* agent = nullptr;
    int index = -1;  // in the crowd
    dtCrowdAgentParams applied{};
    bool wantsTarget = false;  // a destination asked for, kept across new meshes
    glm::vec3 target{0.0f};
    bool moving = false;  // the crowd has a live move request
    glm::vec3 goal{0.0f};
    glm::vec3 goalAskedAs{0.0f};  // the target whose nearest point on the mesh is `goal`
    bool placed = false;          // the object has been put where the agent stands
    // The position read back after the last write; a transform that differs from it was moved by
    // someone else.
    glm::vec3 written{0.0f};
};

NavigationCrowd::NavigationCrowd() {
    // Detour accepts a polygon that has at least one included flag, so one with no flags set is
    // still refused.
    filter_.setIncludeFlags(0xffff);
    filter_.setExcludeFlags(0);
}

NavigationCrowd::~NavigationCrowd() {
    // Agents may outlive the crowd, so their pointers back into it are cleared.
    for (auto& record : agents_) {
        record->agent->record_ = nullptr;
        record->agent->system_ = nullptr;
    }
}

NavigationCrowd::AgentRecord* NavigationCrowd::Record(const NavAgent& agent) {
    return static_cast<AgentRecord*>(agent.record_);
}

dtCrowdAgentParams NavigationCrowd::ParamsOf(const NavAgent& agent, bool nearGoal) {
    dtCrowdAgentParams params{};
    // Held to the largest radius the crowd was initialised with. The ranges below scale with the
    // clamped value: a radius of 0.5 gives 6 metres for neighbours and 15 for path shortcuts.
    params.radius = std::clamp(agent.radius, 0.01f, kMaxAgentRadius);
    params.height = std::max(agent.height, 0.01f);
    params.maxAcceleration = std::max(agent.acceleration, 0.0f);
    params.maxSpeed = std::max(agent.speed, 0.0f);
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO;
    // Avoidance shies from the mesh's edges; a goal on an edge would never be
    // reached, so the last stretch is walked straight.
    if (!nearGoal) {
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    return params;
}

void NavigationCrowd::SetMesh(NavMeshPtr mesh) {
    // Leaving comes first because it needs the old crowd to remove the agents from.
    for (auto& record : agents_) {
        Leave(*record);
    }
    // The crowd and the query hold plain pointers to the mesh, so they must be gone before it is
    // replaced.
    crowd_.reset();
    query_.reset();
    mesh_ = std::move(mesh);
    if (!mesh_) {
        return;
    }
    query_.reset(dtAllocNavMeshQuery());
    query_->init(mesh_.get(), kQueryNodes);
    MakeCrowd();
    for (auto& record : agents_) {
        Join(*record);
    }
}

void NavigationCrowd::MakeCrowd() {
    crowd_.reset(dtAllocCrowd());
    crowd_->init(capacity_, kMaxAgentRadius, mesh_.get());
    // Fewer velocity samples than Detour's default: good enough for a handful
    // of carriers, and several times cheaper.
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
}

bool NavigationCrowd::NearestPointOnMesh(const glm::vec3& position, const glm::vec3& range,
                                         glm::vec3& onMesh) const {
    if (!query_) {
        return false;
    }
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour also reports success when it finds no polygon and leaves the ref at 0, so both are
    // tested.
    if (dtStatusFailed(query_->findNearestPoly(&position.x, &range.x, &filter_, &ref, nearest)) ||
        !ref) {
        return false;
    }
    // Detour picks among polygons whose bounds meet the range; the point itself may lie outside.
    const glm::vec3 point(nearest[0], nearest[1], nearest[2]);
    if (glm::any(glm::greaterThan(glm::abs(point - position), range + glm::vec3(1e-4f)))) {
        return false;
    }
    onMesh = point;
    return true;
}

bool NavigationCrowd::FindPath(const glm::vec3& from, const glm::vec3& to,
                               std::vector<glm::vec3>& corners) const {
    corners.clear();
    if (!query_) {
        return false;
    }
    // Starting at 0 lets a failed search and an empty one be caught by the same test below.
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float start[3];
    float end[3];
    query_->findNearestPoly(&from.x, &kDestinationRange.x, &filter_, &startRef, start);
    query_->findNearestPoly(&to.x, &kDestinationRange.x, &filter_, &endRef, end);
    if (!startRef || !endRef) {
        return false;
    }
    // A route of more than 256 polygons is cut off here. Its last polygon is then not endRef, so
    // it is treated like a goal out of reach and ends at the closest point on that polygon.
    dtPolyRef path[kMaxPath];
    int count = 0;
    query_->findPath(startRef, endRef, start, end, &filter_, path, &count, kMaxPath);
    if (count == 0) {
        return false;
    }
    if (path[count - 1] != endRef) {
        // Out of reach: the walk ends where it comes closest.
        query_->closestPointOnPoly(path[count - 1], end, end, nullptr);
    }
    float points[kMaxPath * 3];
    int pointCount = 0;
    query_->findStraightPath(start, end, path, count, points, nullptr, nullptr, &pointCount,
                             kMaxPath);
    for (int i = 0; i < pointCount; ++i) {
        corners.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
    }
    return !corners.empty();
}

void NavigationCrowd::Add(NavAgent& agent) {
    auto record = std::make_unique<AgentRecord>();
    record->agent = &agent;
    agent.record_ = record.get();
    // Taken before the move below empties `record`. The record itself stays put on the heap, so
    // the pointer held by the agent remains good when the list grows.
    AgentRecord& ref = *record;
    agents_.push_back(std::move(record));
    Join(ref);
}

void NavigationCrowd::Remove(NavAgent& agent) {
    AgentRecord* record = Record(agent);
    if (!record) {
        return;
    }
    Leave(*record);
    agent.record_ = nullptr;
    agent.hasPath_ = false;
    std::erase_if(agents_, [record](const auto& r) { return r.get() == record; });
}

bool NavigationCrowd::anyGoalAsked() const {
    return std::any_of(agents_.begin(), agents_.end(),
                       [](const auto& record) { return record->wantsTarget; });
}

void NavigationCrowd::Join(AgentRecord& record) {
    // Does nothing for a record already in, which lets the loops in SetMesh and below go over
    // agents that a growing crowd has joined already.
    if (!crowd_ || record.index >= 0) {
        return;
    }
    NavAgent& agent = *record.agent;
    record.applied = ParamsOf(agent, false);
    const glm::vec3 position = agent.transform().position();
    int index = crowd_->addAgent(&position.x, &record.applied);
    if (index < 0) {
        // Full: a crowd twice the size, everyone in again.
        for (auto& other : agents_) {
            Leave(*other);
        }
        capacity_ *= 2;
        MakeCrowd();
        // This includes the record that did not fit, since Add lists it before joining. Each one
        // asks for its target again on the way in.
        for (auto& other : agents_) {
            Join(*other);
        }
        return;
    }
    record.index = index;
    // Makes the next WriteBack put the object where the agent stands on the mesh, and keeps Update
    // from comparing with a position from before.
    record.placed = false;
    record.moving = false;
    // An agent too far from the mesh still gets an index, but in the invalid state.
    agent.onMesh_ = crowd_->getAgent(index)->state != DT_CROWDAGENT_STATE_INVALID;
    if (record.wantsTarget) {
        Request(record);
    }
}

void NavigationCrowd::Leave(AgentRecord& record) {
    if (crowd_ && record.index >= 0) {
        crowd_->removeAgent(record.index);
    }
    record.index = -1;
    record.moving = false;
    record.agent->onMesh_ = false;
    record.agent->velocity_ = glm::vec3(0.0f);
}

bool NavigationCrowd::SetGoal(NavAgent& agent, const glm::vec3& target) {
    AgentRecord* record = Record(agent);
    if (!record) {
        return false;
    }
    record->wantsTarget = true;
    record->target = target;
    // Not in a crowd yet: the raw target stands in as the destination, and true means only that it
    // was noted. Join makes the real request, which may still find no polygon near it.
    if (!crowd_ || record->index < 0) {
        agent.destination_ = target;
        agent.hasPath_ = true;
        return true;
    }
    return Request(*record);
}

bool NavigationCrowd::Request(AgentRecord& record) {
    NavAgent& agent = *record.agent;
    // Asked again, bit for bit, for the target of the live request: the mesh
    // is the one that request was made on (a new mesh ends every request), so
    // its nearest point is the goal already walked to.
    if (record.moving &&
        std::memcmp(&record.target, &record.goalAskedAs, sizeof record.target) == 0) {
        agent.destination_ = record.goal;
        agent.hasPath_ = true;
        return true;
    }
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(&record.target.x, &kDestinationRange.x, &filter_, &ref, nearest);
    // No polygon near the target: it is forgotten, so a later Join does not ask for it again.
    if (!ref) {
        record.wantsTarget = false;
        agent.hasPath_ = false;
        return false;
    }
    const glm::vec3 goal(nearest[0], nearest[1], nearest[2]);
    agent.destination_ = goal;
    agent.hasPath_ = true;
    // Different targets can share a nearest point, such as two spots beyond the same corner of the
    // mesh.
    if (record.moving && goal == record.goal) {
        return true;  // asked again for the same place: keep the path
    }
    record.goal = goal;
    record.goalAskedAs = record.target;
    const float* at = crowd_->getAgent(record.index)->npos;
    // The straight distance serves until WriteBack measures along the path. Without it, the 0 left
    // by Halt would make Update think the agent was near its new goal.
    agent.remainingDistance_ = glm::distance(glm::vec3(at[0], at[1], at[2]), goal);
    record.moving = crowd_->requestMoveTarget(record.index, ref, nearest);
    return record.moving;
}

void NavigationCrowd::ResetPath(NavAgent& agent) {
    if (AgentRecord* record = Record(agent)) {
        record->wantsTarget = false;
        Halt(*record);
    }
}

// Leaves `wantsTarget` alone; callers clear it first, or the next Join would start the walk again.
void NavigationCrowd::Halt(AgentRecord& record) {
    record.moving = false;
    record.agent->hasPath_ = false;
    record.agent->velocity_ = glm::vec3(0.0f);
    record.agent->remainingDistance_ = 0.0f;
    if (!crowd_ || record.index < 0) {
        return;
    }
    crowd_->resetMoveTarget(record.index);
    // Stop dead: arriving is what the slowing near the goal was for.
    dtCrowdAgent* agent = crowd_->getEditableAgent(record.index);
    // The crowd accelerates from `vel`, so an agent left with it would glide on past the goal.
    dtVset(agent->vel, 0, 0, 0);
    dtVset(agent->nvel, 0, 0, 0);
    dtVset(agent->dvel, 0, 0, 0);
    agent->desiredSpeed = 0.0f;
}

void NavigationCrowd::Update(float frameTime) {
    if (!crowd_) {
        return;
    }
    for (auto& recordPtr : agents_) {
        AgentRecord& record = *recordPtr;
        if (record.index < 0) {
            continue;
        }
        const NavAgent& agent = *record.agent;
        // With an arrival distance of 0.2 and a radius of 0.5, avoidance goes off within 1.2
        // metres of the goal.
        const bool nearGoal =
            record.moving && agent.remainingDistance_ < agent.arrivalDistance + 2.0f * agent.radius;
        const dtCrowdAgentParams params = ParamsOf(agent, nearGoal);
        if (!SameParams(params, record.applied)) {
            record.applied = params;
            crowd_->updateAgentParameters(record.index, &params);
        }
        // Exact comparison works because `written` was read from this same transform.
        if (record.placed && record.agent->transform().position() != record.written) {
            // Moved by code: the agent starts again from there.
            Leave(record);
            Join(record);
        }
    }
    // Parameters and outside moves are still taken in above, so they are in place when time runs
    // again.
    if (frameTime <= 0.0f) {
        return;  // paused: nothing moves
    }
    crowd_->update(frameTime, nullptr);
    for (auto& record : agents_) {
        if (record->index >= 0) {
            WriteBack(*record, frameTime);
        }
    }
}

void NavigationCrowd::WriteBack(AgentRecord& record, float frameTime) {
    NavAgent& agent = *record.agent;
    const dtCrowdAgent* crowdAgent = crowd_->getAgent(record.index);
    agent.onMesh_ = crowdAgent->state != DT_CROWDAGENT_STATE_INVALID;
    // Off the mesh the object is left where it is.
    if (!agent.onMesh_) {
        agent.velocity_ = glm::vec3(0.0f);
        return;
    }
    if (record.moving) {
        float remaining = 0.0f;
        const float* from = crowdAgent->npos;
        // Adds up the corners the crowd knows, which are only the next few. If the last is not the
        // path's end, the rest is taken as a straight line: corners 3 and 4 metres apart, then 5
        // to the goal, make 12. With no corners it is the straight line alone.
        for (int i = 0; i < crowdAgent->ncorners; ++i) {
            remaining += dtVdist(from, &crowdAgent->cornerVerts[i * 3]);
            from = &crowdAgent->cornerVerts[i * 3];
        }
        const int last = crowdAgent->ncorners - 1;
        if (last < 0 || !(crowdAgent->cornerFlags[last] & DT_STRAIGHTPATH_END)) {
            remaining += dtVdist(from, &record.goal.x);
        }
        agent.remainingDistance_ = remaining;
        // An arrival distance of 0 still stops within kArrival, as the crowd need not land exactly
        // on the goal. Halt zeroes the velocity in the very agent `crowdAgent` points to, so the
        // copy below reads 0.
        if (remaining <= std::max(agent.arrivalDistance, kArrival)) {
            record.wantsTarget = false;
            Halt(record);
        }
    }
    agent.velocity_ = {crowdAgent->vel[0], crowdAgent->vel[1], crowdAgent->vel[2]};
    Transform& transform = agent.transform();
    const glm::vec3 position(crowdAgent->npos[0], crowdAgent->npos[1], crowdAgent->npos[2]);
    if (!record.placed || position != record.written) {
        transform.SetPosition(position);
        // Read back rather than copied from `position`: should the transform round what it is
        // given, Update would otherwise take the difference for a move by code.
        record.written = transform.position();
        record.placed = true;
    }
    const glm::vec2 flat(agent.velocity_.x, agent.velocity_.z);
    if (agent.faceTravel && glm::length(flat) > kTurnSpeed) {
        const float want = std::atan2(flat.x, flat.y);  // yaw from +z towards +x
        const glm::vec3 facing = transform.forward();
        const float have = std::atan2(facing.x, facing.z);
        // Wraps the difference to half a turn either way, so the agent turns the short way: from
        // -170 to 170 degrees it is -20, not 340.
        float turn = std::remainder(want - have, 2.0f * glm::pi<float>());
        // At 360 degrees a second and a frame of 0.02 seconds, at most 7.2 degrees. A negative
        // turn speed counts as 0, which keeps the clamp's bounds in order.
        const float most = glm::radians(std::max(agent.turnSpeed, 0.0f)) * frameTime;
        turn = std::clamp(turn, -most, most);
        // Built from yaw alone, so a tilt the object had is dropped.
        transform.SetRotation(glm::angleAxis(have + turn, glm::vec3(0, 1, 0)));
    }
}

}  // namespace stackyard

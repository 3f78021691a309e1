/*
 * Decides when the navigation mesh is cut, and leaves agents and queries to the crowd. Build cuts
 * at once, while BuildSoon usually only sets pending_ and MarkChanged only sets rebuild_.
 * AfterRoutines settles both flags with one Build before the agents move. Queries, Add and SetGoal
 * settle a pending build earlier through CutPending, but a rebuild asked for by MarkChanged waits
 * for AfterRoutines.
 */
#include "platform/navigation/NavigationSystem.h"

#include "platform/navigation/NavMeshGeometry.h"
#include "platform/navigation/NavigationCrowd.h"
#include "platform/scene/Engine.h"

namespace stackyard {

NavigationSystem::NavigationSystem() : crowd_(std::make_unique<NavigationCrowd>()) {}

NavigationSystem::~NavigationSystem() = default;

bool NavigationSystem::Build(SceneObject& root, const NavMeshSettings& settings) {
    // Dropped before anything can fail, so a failed build is not tried again every frame. A root
    // that is not live changes nothing else: the old root, settings and mesh stay.
    rebuild_ = false;
    pending_ = false;
    if (!root.isLive()) {
        return false;  // templates hold no level to walk
    }
    root_ = root;
    settings_ = settings;
    std::string error;
    const auto* tile =
        meshes_.Tile(NavMeshGeometry::Collect(root, settings.maxSlope), settings, error);
    NavMeshPtr mesh = tile ? NavMeshBuilder::MeshFromTile(*tile) : nullptr;
    if (tile && !mesh) {
        error = "the Detour mesh failed";
    }
    if (!mesh) {
        root.scene()->engine().log.Debug("Navigation: no mesh under \"" + root.name +
                                         "\": " + error);
    }
    // Read before the move below empties the pointer. A null mesh is handed on as well, so a
    // failed build also takes the old mesh away.
    const bool built = mesh != nullptr;
    crowd_->SetMesh(std::move(mesh));
    return built;
}

void NavigationSystem::BuildSoon(SceneObject& root, const NavMeshSettings& settings) {
    if (!root.isLive()) {
        return;
    }
    if (crowd_->anyGoalAsked()) {
        Build(root, settings);
        return;
    }
    root_ = root;
    settings_ = settings;
    // The pending build cuts everything under the root anew, which covers changes marked until
    // now.
    rebuild_ = false;
    pending_ = true;
}

void NavigationSystem::CutPending() const {
    if (!pending_) {
        return;
    }
    // Looking at the mesh is what cuts it, from what stands now: to whoever
    // looks, it has been there since BuildSoon.
    auto& self = const_cast<NavigationSystem&>(*this);
    if (SceneObject* root = self.root_.Get()) {
        self.Build(*root, self.settings_);
    } else {
        // The root was destroyed, so the request is dropped and the crowd keeps the mesh it has.
        self.pending_ = false;
    }
}

void NavigationSystem::Clear() {
    root_ = nullptr;
    rebuild_ = false;
    pending_ = false;
    crowd_->SetMesh(nullptr);
}

bool NavigationSystem::hasMesh() const {
    CutPending();
    return crowd_->hasMesh();
}

bool NavigationSystem::NearestPointOnMesh(const glm::vec3& position, float range,
                                          glm::vec3& onMesh) const {
    CutPending();
    return crowd_->NearestPointOnMesh(position, glm::vec3(range), onMesh);
}

bool NavigationSystem::FindPath(const glm::vec3& from, const glm::vec3& to,
                                std::vector<glm::vec3>& corners) const {
    CutPending();
    return crowd_->FindPath(from, to, corners);
}

void NavigationSystem::MarkChanged(const SceneObject& object) {
    const SceneObject* root = root_.Get();
    // Climbs from the object through its parents, so the root itself counts as a match. Without a
    // living root the loop never runs.
    for (const SceneObject* node = &object; root && node; node = node->parent()) {
        if (node == root) {
            rebuild_ = true;
            return;
        }
    }
}

void NavigationSystem::AfterRoutines(double frameTime) {
    if (rebuild_ || pending_) {
        // Cleared here as well as in Build, because Build is not reached when the root is gone.
        rebuild_ = false;
        pending_ = false;
        if (SceneObject* root = root_.Get()) {
            Build(*root, settings_);
        }
    }
    crowd_->Update(static_cast<float>(frameTime));
}

size_t NavigationSystem::agentCount() const {
    return crowd_->agentCount();
}

void NavigationSystem::Add(NavAgent& agent) {
    CutPending();
    crowd_->Add(agent);
}

void NavigationSystem::Remove(NavAgent& agent) {
    // Leaving needs no mesh (and may come while the level is torn down).
    crowd_->Remove(agent);
}

bool NavigationSystem::SetGoal(NavAgent& agent, const glm::vec3& target) {
    CutPending();
    return crowd_->SetGoal(agent, target);
}

void NavigationSystem::ResetPath(NavAgent& agent) {
    crowd_->ResetPath(agent);
}

}  // namespace stackyard

#include "app/check/LevelPlayCheck.h"

#include <algorithm>
#include <memory>

#include "app/sim/Simulator.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTitle.h"
#include "game/view/GameView.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/FloatText.h"
#include "platform/scene/Scene.h"

namespace stackyard::app {

namespace {

// How far from the gate's middle the mesh may end and still reach it: a gate
// is filled from anywhere in its trigger, which lies about its middle.
constexpr float kGateReach = 4.0f;
// How far a start or an end may lie off the mesh, along each axis.
constexpr float kOffMesh = 2.0f;

// Why the player cannot walk to its gate, or empty when it can.
std::string WhyUnreachable(const Engine& engine) {
    const GameView view(engine);
    const std::optional<GameView::Carrier> player = view.player();
    if (!player) {
        return "it has no player (personPrefabList names no carrier the player steers)";
    }
    const std::optional<GameView::Gate> gate = view.playerGate();
    if (!gate) {
        return "the player has no gate to fill";
    }
    const NavigationSystem* navigation = engine.FindSystem<NavigationSystem>();
    if (!navigation || !navigation->hasMesh()) {
        return "it has no navigation mesh (no walkable ground under the level)";
    }
    glm::vec3 from(0.0f);
    if (!navigation->NearestPointOnMesh(player->position, kOffMesh, from)) {
        return "the player starts off the navigation mesh";
    }
    glm::vec3 to(0.0f);
    if (!navigation->NearestPointOnMesh(gate->position, kGateReach, to)) {
        return "the player's gate stands off the navigation mesh";
    }
    std::vector<glm::vec3> corners;
    if (!navigation->FindPath(from, to, corners) || corners.empty() ||
        glm::distance(corners.back(), to) > 0.5f) {
        return "the player cannot walk to its gate on the navigation mesh";
    }
    return {};
}

}  // namespace

std::vector<std::string> UndecidableLevels(const std::filesystem::path& contentDir,
                                           double secondsPerLevel) {
    std::vector<std::string> lines;
    size_t levels = 1;  // known once the first level is spawned
    for (size_t level = 0; level < levels; ++level) {
        SimOptions options;
        options.contentDir = contentDir;
        options.levels = 1;
        options.levelTimeLimit = secondsPerLevel;
        options.warn = [](const std::string&) {};  // an in-memory store has nothing to warn of
        std::vector<std::string> errors;
        std::unique_ptr<Simulator> sim = Simulator::Open(options, nullptr, errors);
        if (!sim) {
            lines.push_back("the game does not start: " +
                            (errors.empty() ? std::string("no reason given") : errors.front()));
            return lines;
        }
        Engine& engine = sim->engine();
        engine.store->SetInt("Level", static_cast<int>(level));
        sim->Step();  // the first frame spawns the level
        const LevelManager* manager = engine.scene.TheOne<LevelManager>();
        if (!manager) {
            lines.push_back("the game does not start: no level manager");
            return lines;
        }
        levels = std::max<size_t>(1, manager->levelPrefabsList.size());
        const std::string name = "level " + std::to_string(level + 1) + " (" +
                                 TitleOfLevel(LevelTemplateFor(*manager, static_cast<int>(level))) +
                                 ")";
        if (std::string why = WhyUnreachable(engine); !why.empty()) {
            lines.push_back(name + " cannot be decided: " + why);
            continue;
        }
        sim->RunToEnd();
        const std::vector<LevelResult>& results = sim->results();
        if (results.empty() || results.front().outcome == "timeout") {
            lines.push_back(name + " cannot be decided: the expert autopilot played it " +
                            ShortestFloatText(static_cast<float>(secondsPerLevel)) +
                            " s and no gate was filled");
        }
    }
    return lines;
}

}  // namespace stackyard::app

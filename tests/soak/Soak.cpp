/*
 * Plays levels in the simulator and gathers outcomes, memory readings and stalls into one report.
 * The level callback tallies each finished level, while the stepping loop watches the player's
 * position between steps. They share `stalled`: the loop sets it and the end of a level clears it,
 * so a level gets at most one stall line.
 */
#include "tests/soak/Soak.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/sim/Simulator.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/events/GameManager.h"
#include "game/flow/LevelManager.h"

namespace stackyard::app {

namespace {
// Closer than this to where it stood, the player has not moved.
constexpr float kStillMetres = 0.05f;
}  // namespace

long SoakReport::GrowthAfterLevel(int level) const {
    if (level < 1 || static_cast<size_t>(level) >= residentKb.size()) {
        return 0;
    }
    const long base = residentKb[static_cast<size_t>(level) - 1];
    // The search starts at index `level`, the first later level. With readings 100, 120, 110 and
    // level 1, the base is 100, the peak 120 and the growth 20.
    const long most = *std::max_element(residentKb.begin() + level, residentKb.end());
    return std::max(most - base, 0L);
}

long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    if (!(statm >> size >> resident)) {
        return 0;
    }
    // The second field counts pages, so with 4096-byte pages 500 of them make 2000 kB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

SoakReport RunSoak(const SoakOptions& options, std::vector<std::string>& errors,
                   std::ostream* progress, int every) {
    SimOptions sim;
    sim.contentDir = options.contentDir;
    sim.seed = options.seed;
    sim.levels = options.levels;
    sim.levelTimeLimit = options.levelTimeLimit;
    sim.script = options.script;
    sim.keepResults = false;  // the report keeps its own tally
    auto simulator = Simulator::Open(sim, nullptr, errors);
    SoakReport report;
    if (!simulator) {
        return report;
    }
    bool stalled = false;  // in the current level, already reported
    simulator->onLevel = [&](const LevelResult& result) {
        report.complete += result.outcome == "complete";
        report.fail += result.outcome == "fail";
        report.timeout += result.outcome == "timeout";
        report.residentKb.push_back(ResidentKilobytes());
        stalled = false;
        if (progress && every > 0 && result.index % every == 0) {
            *progress << "level " << result.index << ": " << report.residentKb.back()
                      << " kB resident" << std::endl;
        }
    };

    Engine& engine = simulator->engine();
    Ref<PlayerDisplay> watched;
    glm::vec3 stillAt{0.0f};
    double stillSince = 0.0;
    while (simulator->Step()) {
        const double now = engine.time.time;
        const GameManager* game = engine.scene.TheOne<GameManager>();
        const LevelManager* levels = engine.scene.TheOne<LevelManager>();
        PlayerDisplay* player = levels ? levels->_player.Get() : nullptr;
        // Restarts the clock while no game is running or when the player object changes, so
        // waiting between levels does not count as standing still.
        if (!game || !game->isGameRunning || !player || !(watched == player)) {
            watched = player;
            stillAt = player ? player->transform().position() : glm::vec3(0.0f);
            stillSince = now;
            continue;
        }
        const glm::vec3 at = player->transform().position();
        // `stillAt` moves only once the distance is exceeded, so slow drift adds up: steps of 0.02
        // in one direction count as movement on the third.
        if (glm::distance(at, stillAt) > kStillMetres) {
            stillAt = at;
            stillSince = now;
        } else if (!stalled && now - stillSince > options.stillSeconds) {
            stalled = true;
            std::ostringstream line;
            // The running level is not in the tally yet, hence the plus one: after four finished
            // levels this prints 5.
            line << "level " << report.played() + 1 << " (Level "
                 << engine.store->GetInt("Level") + 1 << "): the player stood still for "
                 << options.stillSeconds << " s at (" << at.x << ", " << at.y << ", " << at.z
                 << ")";
            report.stalls.push_back(line.str());
        }
    }
    return report;
}

}  // namespace stackyard::app

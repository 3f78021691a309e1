#pragma once

#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/host/FrameHost.h"
#include "app/host/FrameLoop.h"
#include "app/runtime/GameSession.h"
#include "app/sim/InputDriver.h"
#include "app/sim/TraceWriter.h"

namespace stackyard::app {

struct SimOptions {
    // Found as FindContentFolder does when not given.
    std::optional<std::filesystem::path> contentDir;
    // The store lives in DIR/store.db when given; otherwise in memory, so a
    // run never touches a player's save and always starts from the same state.
    std::optional<std::filesystem::path> dataDir;
    uint64_t seed = 1;
    int levels = 1;
    std::optional<std::filesystem::path> script;  // the autopilot plays without one
    // Which autopilot plays: "expert" (plans every load) or a player model's
    // name (PlayerModels: "novice", "casual", ... "quick"), which plays from
    // the screen as that person does.
    std::string autopilot = "expert";
    // A bot on these streams plays instead (BotControl), when both are given.
    std::istream* controlIn = nullptr;
    std::ostream* controlOut = nullptr;
    // Simulated seconds a level may go undecided (from the run's start or the
    // last outcome) before the run gives up on it as a timeout.
    double levelTimeLimit = 600.0;
    glm::vec2 screenSize{540.0f, 960.0f};
    // The screen's safe insets a phone would report (--safe-area); none by default.
    SafeInsets safeInsets;
    // On when a frame of the run is to be drawn (a shot): particles and the
    // clocks of model clips are worked out only then. The game plays the same.
    bool drawn = false;
    // Off for a run of thousands of levels watched through onLevel: results()
    // then stays empty instead of growing with every level.
    bool keepResults = true;
    // Where the store's warnings (a failed save, a damaged file moved aside)
    // and the script's go; stderr when empty.
    std::function<void(const std::string&)> warn;
};

// One decided (or abandoned) level.
struct LevelResult {
    int index = 0;        // 1 for the first level of the run
    int levelNumber = 0;  // the stored "Level" when it was played, shown plus one
    std::string outcome;  // "complete", "fail" or "timeout"
    double seconds = 0;   // from the start event (else the previous outcome) to this one
    int coins = 0;        // the balance in the store afterwards
    struct Pieces {
        std::string carrier;  // "player", "opponent1", ...
        int placed = 0;
        int total = 0;
    };
    std::vector<Pieces> pieces;
};

// The game headless at a fixed 1/60 s a frame, as a host of the frame loop: a
// driver (the autopilot or a script) writes the pointer before each frame, and
// the outcome of each level is read from the analytics events the game sends.
class Simulator : private FrameHost {
public:
    // nullptr with `errors` when the content, the script or the store can't be had.
    static std::unique_ptr<Simulator> Open(SimOptions options, std::ostream* trace,
                                           std::vector<std::string>& errors);
    ~Simulator();

    // Starts the trace now (before the first frame: the same trace as one
    // given to Open), so a command opens its output only once every input
    // has been read.
    void AttachTrace(std::ostream& trace);

    // Runs one frame; false once the run is over (levels done, or a level left
    // undecided past the time limit).
    bool Step();
    // Frames until the game clock reaches `seconds` or the run ends.
    void RunUntil(double seconds);
    void RunToEnd();

    const std::vector<LevelResult>& results() const { return results_; }
    // How the levels reported so far ended, kept or not.
    struct Tally {
        int complete = 0;
        int fail = 0;
        int timeout = 0;
        int levels() const { return complete + fail + timeout; }
    };
    const Tally& tally() const { return tally_; }
    bool finished() const { return finished_; }
    // Why the driver stopped the run (a bot's malformed line); empty if it did not.
    std::string driverError() const { return driver_ ? driver_->error() : std::string(); }
    // Puts another driver in place of the one the options chose, given that
    // one (a benchmark times the autopilot apart from the game this way).
    void WrapDriver(
        const std::function<std::unique_ptr<InputDriver>(std::unique_ptr<InputDriver>)>& wrap) {
        driver_ = wrap(std::move(driver_));
    }
    GameSession& session() { return *session_; }
    Engine& engine() { return session_->engine(); }
    // Called with each level as it is decided.
    std::function<void(const LevelResult&)> onLevel;

private:
    Simulator() = default;
    HostVerdict Input(Engine& engine) override;
    double FrameSeconds(const Engine& engine) override;
    HostVerdict AfterFrame(Engine& engine) override;
    void OnProgression(int status);
    LevelResult MakeResult(const std::string& outcome);
    // Traces the outcome, keeps it and tells onLevel.
    void Report(LevelResult result);

    SimOptions options_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<TraceWriter> trace_;
    std::unique_ptr<InputDriver> driver_;
    std::unique_ptr<FrameLoop> loop_;
    std::vector<LevelResult> results_;
    Tally tally_;
    int reported_ = 0;                    // levels reported, kept or not
    std::optional<LevelResult> pending_;  // decided this frame, reported after it
    double levelStart_ = 0.0;
    double lastProgress_ = 0.0;
    bool finished_ = false;
};

}  // namespace stackyard::app

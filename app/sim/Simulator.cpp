/*
 * Opens a game session, chooses what plays it and steps it frame by frame until enough levels are
 * decided, one goes undecided too long or the driver ends the run. Open sets up the session first,
 * since the driver check, the analytics wrapper, the frame loop and the trace all work on its
 * engine. The loop then calls back through Input, FrameSeconds and AfterFrame. An outcome passes
 * through two stages: the analytics event fills pending_ during the frame, then AfterFrame adds
 * the coins and hands it to Report, whose count decides whether to stop.
 */
#include "app/sim/Simulator.h"

#include <algorithm>
#include <iostream>
#include <map>

#include "app/runtime/ContentFolder.h"
#include "app/runtime/DataFolder.h"
#include "app/sim/Autopilot.h"
#include "app/sim/BotControl.h"
#include "app/sim/InputScript.h"
#include "app/sim/Json.h"
#include "app/sim/PlayerAutopilot.h"
#include "app/sim/PlayerModel.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/PropTyper.h"
#include "game/view/GameView.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiBox.h"

namespace stackyard::app {

namespace {

// Tells the simulator of each progression event, then passes it on.
class ObservedAnalytics : public Analytics {
public:
    ObservedAnalytics(std::unique_ptr<Analytics> inner, std::function<void(ProgressionStatus)> see)
        : inner_(std::move(inner)), see_(std::move(see)) {}
    void ProgressionEvent(ProgressionStatus status, const std::string& name) override {
        // The wrapped analytics gets the event first; see_ runs once that call has returned. An
        // attached trace wraps this object in turn, so its line is written before either.
        inner_->ProgressionEvent(status, name);
        see_(status);
    }

private:
    std::unique_ptr<Analytics> inner_;
    std::function<void(ProgressionStatus)> see_;
};

// Every name of an object with a widget rectangle, in the scene and in every
// template the game may instantiate.
bool NamesWidget(const GameSession& session, const std::string& name) {
    // An explicit stack replaces recursion. The order of the visit doesn't matter, as only
    // existence is asked. Templates are searched too because a widget may not be in the scene
    // until one is instantiated.
    std::vector<const SceneObject*> stack{&session.content().scene().root()};
    for (const auto& entry : session.content().templates()) {
        stack.push_back(&entry.second->root());
    }
    while (!stack.empty()) {
        const SceneObject* object = stack.back();
        stack.pop_back();
        // The name and the UiBox must be on the same object; a plain object sharing the name
        // doesn't count, and the search goes on.
        if (object->name == name && object->FindComponent<UiBox>()) {
            return true;
        }
        for (const auto& child : object->children()) {
            stack.push_back(child.get());
        }
    }
    return false;
}

}  // namespace

Simulator::~Simulator() = default;

std::unique_ptr<Simulator> Simulator::Open(SimOptions options, std::ostream* trace,
                                           std::vector<std::string>& errors) {
    std::unique_ptr<Simulator> sim(new Simulator());
    if (!options.warn) {
        options.warn = [](const std::string& line) { std::cerr << line << "\n"; };
    }
    std::optional<InputScript> script;
    // A script that can't be loaded ends Open before any session exists, even if bot streams would
    // have taken the driver's place below.
    if (options.script) {
        std::string error;
        script = InputScript::Load(*options.script, error);
        if (!script) {
            errors.push_back(error);
            return nullptr;
        }
    }

    // Insets that leave no screen between them would collapse the whole UI.
    const SafeInsets& insets = options.safeInsets;
    // Equality is refused too: on a 540 wide screen, insets of 270 left and 270 right leave a
    // width of 0.
    if (insets.left + insets.right >= options.screenSize.x ||
        insets.top + insets.bottom >= options.screenSize.y) {
        errors.push_back("--safe-area " + JsonFixed(insets.left, 0) + "," +
                         JsonFixed(insets.top, 0) + "," + JsonFixed(insets.right, 0) + "," +
                         JsonFixed(insets.bottom, 0) + " leaves nothing of the " +
                         JsonFixed(options.screenSize.x, 0) + "x" +
                         JsonFixed(options.screenSize.y, 0) + " screen to show the game on");
        return nullptr;
    }
    SessionOptions session;
    session.contentDir = FindContentFolder(options.contentDir);
    session.seed = options.seed;
    session.screenSize = options.screenSize;
    session.safeInsets = options.safeInsets;
    if (options.dataDir) {
        // The content folder has to be resolved by now, as the data folder is checked against it.
        // Without a dataDir, session.store stays unset.
        if (std::string problem = DataFolderProblem(*options.dataDir, session.contentDir);
            !problem.empty()) {
            errors.push_back(std::move(problem));
            return nullptr;
        }
        DataStore data = OpenDataStore(*options.dataDir, true, options.warn);
        if (!data.store) {
            errors.push_back(data.error);
            return nullptr;
        }
        session.store = std::move(data.store);
    }
    sim->session_ = GameSession::Open(std::move(session), errors);
    if (!sim->session_) {
        return nullptr;
    }
    sim->engine().framesDrawn = options.drawn;
    std::unique_ptr<InputDriver> driver;
    // Order of precedence: a bot with both streams, then a script, then the named autopilot. A
    // single stream is ignored, and the autopilot's name is looked at only when neither of the
    // others applies.
    if (options.controlIn && options.controlOut) {
        driver = std::make_unique<BotControl>(*options.controlIn, *options.controlOut);
    } else if (script) {
        // A widget no scene or template has is a typo, not a moment when it
        // happens to be off screen.
        for (const InputScript::Event& event : script->events()) {
            if (event.action == "tap-button" && !NamesWidget(*sim->session_, event.name)) {
                errors.push_back(options.script->string() + ":" + std::to_string(event.line) +
                                 ": tap-button: no widget named \"" + event.name +
                                 "\" in the content");
                return nullptr;
            }
        }
        script->warn = options.warn;
        driver = std::make_unique<InputScript>(std::move(*script));
    } else if (options.autopilot == "expert") {
        driver = std::make_unique<Autopilot>(options.seed);
    } else if (const PlayerModel* model = FindPlayerModel(options.autopilot)) {
        driver = std::make_unique<PlayerAutopilot>(*model, options.seed);
    } else {
        errors.push_back("unknown autopilot \"" + options.autopilot + "\" (expected expert|" +
                         PlayerModelNames() + ")");
        return nullptr;
    }
    Engine& engine = sim->session_->engine();
    engine.SetFixedFrameTime(1.0 / 60.0);
    // The callback keeps a plain pointer. It stays good when `sim` is returned, because moving the
    // unique_ptr doesn't move the Simulator it owns.
    Simulator* self = sim.get();
    engine.analytics = std::make_unique<ObservedAnalytics>(
        std::move(engine.analytics),
        [self](ProgressionStatus status) { self->OnProgression(static_cast<int>(status)); });
    sim->driver_ = std::move(driver);
    sim->loop_ = std::make_unique<FrameLoop>(engine, static_cast<FrameHost&>(*sim));
    // Options are moved only here, after the drivers and error messages above have read them;
    // nothing below may use the local `options`.
    sim->options_ = std::move(options);
    if (trace) {
        sim->AttachTrace(*trace);
    }
    return sim;
}

// Needs an open session. Call it at most once per simulator, since the wrappers that Attach puts
// in the engine keep a reference to this TraceWriter.
void Simulator::AttachTrace(std::ostream& trace) {
    trace_ = std::make_unique<TraceWriter>(trace);
    trace_->Attach(session_->engine());
}

void Simulator::OnProgression(int status) {
    Engine& engine = session_->engine();
    switch (static_cast<ProgressionStatus>(status)) {
        case ProgressionStatus::Start:
            levelStart_ = engine.time.time;
            break;
        case ProgressionStatus::Complete:
            // The result is taken at the moment of the event, so pieces and seconds are those of
            // the decision, not of the frame's end. A second outcome in the same frame would
            // replace the first.
            pending_ = MakeResult("complete");
            break;
        case ProgressionStatus::Fail:
            pending_ = MakeResult("fail");
            break;
    }
}

LevelResult Simulator::MakeResult(const std::string& outcome) {
    Engine& engine = session_->engine();
    LevelResult result;
    // Report raises reported_ later, so the level being built is one past it: 1 for the first of
    // the run.
    result.index = reported_ + 1;
    // As the game reads it: a damaged store may hold any number.
    result.levelNumber = std::clamp(engine.store->GetInt("Level"), 0, LevelManager::kMostLevel);
    result.outcome = outcome;
    result.seconds = engine.time.time - levelStart_;
    // Pieces by carrier, in the order the level registered its gates.
    std::map<int, size_t> byIndex;
    // Gates sharing an index add up to one entry. For example, gates of index 0 with 2 of 5 and 3
    // of 3 placed, and one of index 2 with 1 of 4, give 5 of 8 and 1 of 4. The map holds positions
    // rather than pointers, because push_back may move the entries.
    for (const GameView::Gate& gate : GameView(engine).gates()) {
        auto slot = byIndex.find(gate.index);
        if (slot == byIndex.end()) {
            result.pieces.push_back(
                {gate.players ? "player" : "opponent" + std::to_string(gate.index), 0, 0});
            slot = byIndex.emplace(gate.index, result.pieces.size() - 1).first;
        }
        LevelResult::Pieces& tally = result.pieces[slot->second];
        tally.total += gate.total;
        tally.placed += gate.placed;
    }
    return result;
}

bool Simulator::Step() {
    // Once finished_ is set the loop isn't run again, so further calls just return false. The
    // frame that ends the run also returns false.
    if (!finished_ && !loop_->RunOneFrame()) {
        finished_ = true;
    }
    return !finished_;
}

HostVerdict Simulator::Input(Engine& engine) {
    driver_->BeforeFrame(engine);
    // A bot that hung up or sent a malformed line ends the run.
    return driver_->endsRun() ? HostVerdict::Stop : HostVerdict::Run;
}

double Simulator::FrameSeconds(const Engine& engine) {
    return engine.fixedFrameTime();
}

HostVerdict Simulator::AfterFrame(Engine& engine) {
    if (engine.store && pending_) {
        // Coins after the frame, so the outcome's own rewards are counted.
        pending_->coins = engine.store->GetInt("Money");
    }
    // Polled before Report, so this frame's panel and label changes come ahead of its "outcome"
    // line in the trace.
    if (trace_) {
        trace_->Poll();
    }
    if (pending_) {
        LevelResult result = std::move(*pending_);
        pending_.reset();
        // Restarts the time limit for the next level.
        lastProgress_ = engine.time.time;
        Report(std::move(result));
        if (reported_ >= options_.levels) {
            return HostVerdict::Stop;
        }
    }
    // Measured from the last outcome, or from 0 at the start of the run, not from the level's
    // start event. At 1/60 s a frame, the default limit of 600 s is about 36000 frames.
    const double sinceProgress = engine.time.time - lastProgress_;
    if (sinceProgress > options_.levelTimeLimit) {
        LevelResult result = MakeResult("timeout");
        result.coins = engine.store->GetInt("Money");
        // Replaces the time since the start event that MakeResult filled in. A timeout stops the
        // run even when more levels were asked for.
        result.seconds = sinceProgress;
        Report(std::move(result));
        return HostVerdict::Stop;
    }
    return HostVerdict::Run;
}

void Simulator::Report(LevelResult result) {
    if (trace_) {
        trace_->Write("outcome", ",\"level\":" + std::to_string(result.index) +
                                     ",\"outcome\":" + JsonString(result.outcome) +
                                     ",\"seconds\":" + JsonFixed(result.seconds, 3) +
                                     ",\"coins\":" + std::to_string(result.coins));
    }
    ++reported_;
    // The conditional picks which counter to raise; any outcome other than "complete" or "fail"
    // counts as a timeout.
    ++(result.outcome == "complete" ? tally_.complete
       : result.outcome == "fail"   ? tally_.fail
                                    : tally_.timeout);
    // Called while `result` is still whole, as the move below empties it. The callback finds this
    // level in tally() but not yet in results().
    if (onLevel) {
        onLevel(result);
    }
    if (options_.keepResults) {
        results_.push_back(std::move(result));
    }
}

void Simulator::RunUntil(double seconds) {
    // The 1e-9 absorbs rounding in the clock: at 0.9999999999 with a target of 1.0 it stops, where
    // a bare comparison would run one frame too many.
    while (!finished_ && session_->engine().time.time + 1e-9 < seconds) {
        Step();
    }
}

void Simulator::RunToEnd() {
    while (Step()) {
    }
}

}  // namespace stackyard::app

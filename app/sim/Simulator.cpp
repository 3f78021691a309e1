#include "app/sim/Simulator.h"

#include <map>

#include "app/sim/Autopilot.h"
#include "app/sim/BotControl.h"
#include "app/sim/InputScript.h"
#include "app/sim/Json.h"
#include "app/sim/NoviceAutopilot.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/PropTyper.h"
#include "platform/store/SqliteStore.h"

namespace stackyard::app {

namespace {

// A script run that has run out ends after this long without an outcome.
constexpr double kScriptGrace = 10.0;

// Tells the simulator of each progression event, then passes it on.
class ObservedAnalytics : public Analytics {
public:
    ObservedAnalytics(std::unique_ptr<Analytics> inner, std::function<void(ProgressionStatus)> see)
        : inner_(std::move(inner)), see_(std::move(see)) {}
    void ProgressionEvent(ProgressionStatus status, const std::string& name) override {
        inner_->ProgressionEvent(status, name);
        see_(status);
    }

private:
    std::unique_ptr<Analytics> inner_;
    std::function<void(ProgressionStatus)> see_;
};

}  // namespace

Simulator::~Simulator() = default;

std::unique_ptr<Simulator> Simulator::Open(SimOptions options, std::ostream* trace,
                                           std::vector<std::string>& errors) {
    std::unique_ptr<Simulator> sim(new Simulator());
    std::unique_ptr<InputDriver> driver;
    if (options.controlIn && options.controlOut) {
        driver = std::make_unique<BotControl>(*options.controlIn, *options.controlOut);
    } else if (options.script) {
        std::string error;
        auto script = InputScript::Load(*options.script, error);
        if (!script) {
            errors.push_back(error);
            return nullptr;
        }
        driver = std::make_unique<InputScript>(std::move(*script));
    } else if (options.autopilot == "novice") {
        driver = std::make_unique<NoviceAutopilot>(options.seed);
    } else if (options.autopilot == "expert") {
        driver = std::make_unique<Autopilot>(options.seed);
    } else {
        errors.push_back("unknown autopilot \"" + options.autopilot +
                         "\" (expected novice or expert)");
        return nullptr;
    }

    SessionOptions session;
    session.contentDir = options.contentDir;
    session.seed = options.seed;
    session.screenSize = options.screenSize;
    if (options.dataDir) {
        std::error_code error;
        std::filesystem::create_directories(*options.dataDir, error);
        if (error) {
            errors.push_back(options.dataDir->string() +
                             ": can't create the data folder: " + error.message());
            return nullptr;
        }
        std::vector<std::string> warnings;
        auto store = std::make_unique<SqliteStore>(
            *options.dataDir / "store.db",
            [&warnings](const std::string& line) { warnings.push_back(line); });
        if (!store->IsDurable()) {
            errors.push_back(warnings.empty() ? options.dataDir->string() + ": no usable store"
                                              : warnings.front());
            return nullptr;
        }
        session.store = std::move(store);
    }
    sim->session_ = GameSession::Open(std::move(session), errors);
    if (!sim->session_) {
        return nullptr;
    }
    Engine& engine = sim->session_->engine();
    engine.SetFixedFrameTime(1.0 / 60.0);
    Simulator* self = sim.get();
    engine.analytics = std::make_unique<ObservedAnalytics>(
        std::move(engine.analytics),
        [self](ProgressionStatus status) { self->OnProgression(static_cast<int>(status)); });
    if (trace) {
        sim->trace_ = std::make_unique<TraceWriter>(*trace);
        sim->trace_->Attach(engine);
    }
    sim->driver_ = std::move(driver);
    sim->options_ = std::move(options);
    return sim;
}

void Simulator::OnProgression(int status) {
    Engine& engine = session_->engine();
    switch (static_cast<ProgressionStatus>(status)) {
        case ProgressionStatus::Start:
            levelStart_ = engine.time.time;
            break;
        case ProgressionStatus::Complete:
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
    result.index = static_cast<int>(results_.size()) + 1;
    result.levelNumber = engine.store->GetInt("Level");
    result.outcome = outcome;
    result.seconds = engine.time.time - levelStart_;
    // Pieces by carrier, in the order the level registered its gates.
    const LevelManager* levels = LevelManager::instance.Get();
    const PlayerDisplay* player = levels ? levels->_player.Get() : nullptr;
    std::map<int, size_t> byIndex;
    if (levels) {
        for (const Ref<SceneObject>& entry : levels->gateList) {
            const SceneObject* object = entry.Get();
            const GateDisplay* gate = object ? object->FindComponent<GateDisplay>() : nullptr;
            if (!gate) {
                continue;
            }
            auto slot = byIndex.find(gate->myIndex);
            if (slot == byIndex.end()) {
                const bool own = player && player->myIndex == gate->myIndex;
                result.pieces.push_back(
                    {own ? "player" : "opponent" + std::to_string(gate->myIndex), 0, 0});
                slot = byIndex.emplace(gate->myIndex, result.pieces.size() - 1).first;
            }
            LevelResult::Pieces& tally = result.pieces[slot->second];
            for (const Ref<SceneObject>& piece : gate->pieceList) {
                const SceneObject* p = piece.Get();
                if (!p) {
                    continue;
                }
                ++tally.total;
                if (gate->paint) {
                    const PropTyper* typing = p->FindComponent<PropTyper>();
                    tally.placed += p->activeFlag() && typing && typing->painted ? 1 : 0;
                } else {
                    tally.placed += p->activeFlag() ? 1 : 0;
                }
            }
        }
    }
    return result;
}

bool Simulator::Step() {
    if (finished_) {
        return false;
    }
    Engine& engine = session_->engine();
    driver_->BeforeFrame(engine);
    if (driver_->endsRun()) {
        finished_ = true;
        return false;
    }
    engine.RunFrame();
    if (engine.store && pending_) {
        // Coins after the frame, so the outcome's own rewards are counted.
        pending_->coins = engine.store->GetInt("Money");
    }
    if (trace_) {
        trace_->Poll();
    }
    if (pending_) {
        LevelResult result = std::move(*pending_);
        pending_.reset();
        lastProgress_ = engine.time.time;
        Report(std::move(result));
        if (static_cast<int>(results_.size()) >= options_.levels) {
            finished_ = true;
            return false;
        }
    }
    const double sinceProgress = engine.time.time - lastProgress_;
    if (sinceProgress > options_.levelTimeLimit ||
        (driver_->finished() && sinceProgress > kScriptGrace && options_.script)) {
        LevelResult result = MakeResult("timeout");
        result.coins = engine.store->GetInt("Money");
        result.seconds = sinceProgress;
        Report(std::move(result));
        finished_ = true;
        return false;
    }
    if (engine.application.quitRequested) {
        finished_ = true;
        return false;
    }
    return true;
}

void Simulator::Report(LevelResult result) {
    if (trace_) {
        trace_->Write("outcome", ",\"level\":" + std::to_string(result.index) +
                                     ",\"outcome\":" + JsonString(result.outcome) +
                                     ",\"seconds\":" + JsonFixed(result.seconds, 3) +
                                     ",\"coins\":" + std::to_string(result.coins));
    }
    results_.push_back(std::move(result));
    if (onLevel) {
        onLevel(results_.back());
    }
}

void Simulator::RunUntil(double seconds) {
    while (!finished_ && session_->engine().time.time + 1e-9 < seconds) {
        Step();
    }
}

void Simulator::RunToEnd() {
    while (Step()) {
    }
}

}  // namespace stackyard::app

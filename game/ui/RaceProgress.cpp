/*
 * Game events only ask for a frame call; OnFrame switches the calls off again and has Read copy
 * the registered gates' tallies into the labels and bars. Events that arrive before the next frame
 * therefore share one read. Once the level is decided, decided_ blocks further reads until a level
 * is spawned or started.
 */
#include "game/ui/RaceProgress.h"

#include "game/carriers/Carrier.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/LevelRegistry.h"
#include "game/ui/HouseTally.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {

// Gives "3/12" for 3 placed of 12, and assigns the text only when it differs from what the label
// already holds.
void Write(Text* label, const HouseTally& tally) {
    if (!label) {
        return;
    }
    std::string words = std::to_string(tally.placed);
    words += '/';
    words += std::to_string(tally.total);
    if (label->text != words) {
        label->text = words;
    }
}

}  // namespace

void RaceProgress::OnCreate() {
    GameEvents::Of(engine()).Listen(*this);
}

void RaceProgress::CheckAuthored(AuthoredCheck& check) const {
    // Read checks its row index against rivalRows alone and then uses it on all four lists, so
    // equal lengths are what keep it in range.
    if (rivalNames.size() != rivalRows.size() || rivalFills.size() != rivalRows.size() ||
        rivalCounts.size() != rivalRows.size()) {
        check.Error(
            "rivalRows, rivalNames, rivalFills and rivalCounts need one entry each per rival row");
    }
}

void RaceProgress::OnGameEvent(const GameEvent& event) {
    using Kind = GameEvent::Kind;
    switch (event.kind) {
        case Kind::LevelSpawned:
        case Kind::LevelStarted:
            decided_ = false;
            SetWantsFrameCalls(true);
            break;
        case Kind::GateShown:
        case Kind::PieceDelivered:
        case Kind::GateFilled:
            SetWantsFrameCalls(!decided_);
            break;
        case Kind::LevelDecided:
            // The rows keep the standings the level was decided on: a rival
            // still unloading during the finish would read as a second full house.
            if (!decided_) {
                // Read at once, because OnFrame skips reading as soon as decided_ is set. A
                // repeated LevelDecided keeps the first standings.
                Read();
                decided_ = true;
            }
            SetWantsFrameCalls(false);
            break;
        default:
            break;
    }
}

void RaceProgress::OnFrame() {
    SetWantsFrameCalls(false);
    if (!decided_) {
        Read();
    }
}

void RaceProgress::Read() {
    const LevelRegistry* levels = LevelRegistry::Of(engine());
    static const std::vector<Ref<SceneObject>> kNoGates;
    size_t row = 0;
    // Without a registry the loop runs over an empty list, so every rival row ends up hidden.
    for (const Ref<SceneObject>& entry : levels ? levels->gateList : kNoGates) {
        const SceneObject* object = entry.Get();
        const GateDisplay* gate = object ? object->FindComponent<GateDisplay>() : nullptr;
        if (!gate) {
            continue;
        }
        const HouseTally tally = HouseTally::Of(*gate);
        if (gate->_playerDisplay) {
            Write(playerCount.Get(), tally);
            continue;
        }
        const auto* rival = dynamic_cast<const Carrier*>(gate->_enemyDisplay.Get());
        // The row index moves on only when a rival fills a row, so skipped gates leave no gaps.
        // Rivals beyond the last row are not shown.
        if (!rival || row >= rivalRows.size()) {
            continue;
        }
        if (SceneObject* shown = rivalRows[row].Get(); shown && !shown->activeFlag()) {
            shown->SetActiveFlag(true);
        }
        if (Image* fill = rivalFills[row].Get()) {
            fill->fillFraction = tally.share();
            if (rival->myMaterial && fill->color != rival->myMaterial->color) {
                fill->color = rival->myMaterial->color;
            }
        }
        Write(rivalCounts[row].Get(), tally);
        if (Text* name = rivalNames[row].Get(); name && name->text != rival->sceneObject().name) {
            name->text = rival->sceneObject().name;
        }
        ++row;
    }
    // With three rows and one rival, row is 1 here and rows 1 and 2 are hidden.
    for (; row < rivalRows.size(); ++row) {
        if (SceneObject* hidden = rivalRows[row].Get(); hidden && hidden->activeFlag()) {
            hidden->SetActiveFlag(false);
        }
    }
}

}  // namespace stackyard

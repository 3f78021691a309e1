#include "game/gates/GateDisplay.h"

#include <string>

#include "game/events/GameEvents.h"
#include "game/materials/KindTables.h"
#include "game/materials/LevelRegistry.h"
#include "game/materials/ZoneDisplay.h"
#include "game/order/HeightOrder.h"
#include "game/order/WorldHeights.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {

constexpr double kSetPieceDelay = 0.2;
// The pause between two steps of a delivery: ten steps spread over about half a second.
constexpr double kStepSeconds = 0.05;
constexpr float kLabelSlideSeconds = 1.0f;
constexpr size_t kMarkerCount = 3;

// What both piece searches return when nothing qualifies; test for it before indexing pieceList.
constexpr size_t kNoPiece = HeightOrder::kNoEntry;

// The index of the lowest piece passing `open` (given the index and the piece).
template <class Open>
size_t LowestPiece(const std::vector<Ref<SceneObject>>& pieces, Open open) {
    WorldHeights heightOf;
    return HeightOrder::Lowest(
        pieces.size(),
        [&](size_t i) {
            // The height function below dereferences its piece without a test, so it relies on
            // being asked just for indices accepted here.
            const SceneObject* piece = pieces[i].Get();
            return piece && open(i, *piece);
        },
        [&](size_t i) { return heightOf(*pieces[i].Get()); });
}

// Once SetPiece has hidden a material gate's pieces, an active piece is a placed one, which makes
// this the progress count. Empty references add nothing.
int CountActive(const std::vector<Ref<SceneObject>>& pieces) {
    int count = 0;
    for (const Ref<SceneObject>& piece : pieces) {
        count += piece && piece->activeFlag() ? 1 : 0;
    }
    return count;
}

std::string Tally(int done, size_t of) {
    return std::to_string(done) + "/" + std::to_string(of);
}

void Write(const Ref<RichText>& label, const std::string& text) {
    if (RichText* shown = label.Get()) {
        shown->text = text;
    }
}

void Tint(const Ref<Image>& image, const Color& color) {
    if (Image* shown = image.Get()) {
        shown->color = color;
    }
}

}  // namespace

void GateDisplay::Describe(Describer<GateDisplay>& d) {
    d.Field("myIndex", &GateDisplay::myIndex)
        .Field("paint", &GateDisplay::paint)
        .Field("pieceList", &GateDisplay::pieceList)
        .Field("boingDuration", &GateDisplay::boingDuration)
        .Field("startScale", &GateDisplay::startScale)
        .Field("myFloor", &GateDisplay::myFloor)
        .Field("myMaterialsList", &GateDisplay::myMaterialsList)
        .Field("_playerDisplay", &GateDisplay::_playerDisplay)
        .Field("_enemyDisplay", &GateDisplay::_enemyDisplay)
        .Field("myBlocksList", &GateDisplay::myBlocksList)
        .Field("goNextFloorPosition", &GateDisplay::goNextFloorPosition)
        .Field("playerBlocker", &GateDisplay::playerBlocker)
        .Field("arrow", &GateDisplay::arrow)
        .Field("myPersonPos", &GateDisplay::myPersonPos)
        .Field("myBrickText", &GateDisplay::myBrickText)
        .Field("myMetalText", &GateDisplay::myMetalText)
        .Field("myWoodText", &GateDisplay::myWoodText)
        .Field("myBrickList", &GateDisplay::myBrickList)
        .Field("myMetalList", &GateDisplay::myMetalList)
        .Field("myWoodList", &GateDisplay::myWoodList)
        .Field("brick", &GateDisplay::brick)
        .Field("metal", &GateDisplay::metal)
        .Field("wood", &GateDisplay::wood)
        .Field("arrowList", &GateDisplay::arrowList)
        .Field("prop", &GateDisplay::prop)
        .Field("opening", &GateDisplay::opening)
        .Field("openingValue", &GateDisplay::openingValue)
        .Operation("WriteText", &GateDisplay::WriteText)
        .Operation("OpenBlocks", &GateDisplay::OpenBlocks);
}

void GateDisplay::CheckAuthored(AuthoredCheck& check) const {
    if (arrowList.size() < kMarkerCount) {
        check.Error("arrowList needs three markers (brick, metal, wood), has " +
                    std::to_string(arrowList.size()));
    }
    // The loop goes on after a bad entry, so one check lists all the faulty pieces with their
    // indices.
    for (size_t i = 0; i < pieceList.size(); ++i) {
        const SceneObject* piece = pieceList[i].Get();
        if (!piece) {
            check.Error("pieceList[" + std::to_string(i) + "] names no object");
        } else if (!piece->FindComponent<PropTyper>()) {
            check.Error("pieceList[" + std::to_string(i) + "] (" + piece->name +
                        ") has no PropTyper");
        }
    }
}

void GateDisplay::OnFirstFrame() {
    if (LevelRegistry* levels = LevelRegistry::Of(engine())) {
        levels->gateList.emplace_back(sceneObject());
    }
    // Off the ground floor a gate takes index 0, so it never drives the zone hints.
    if (myFloor != 0) {
        myIndex = 0;
    }
    GameEvents::Send(engine(), {.kind = GameEvent::Kind::GateShown, .paint = paint});
    myBrickList.clear();
    myMetalList.clear();
    myWoodList.clear();
    for (const Ref<SceneObject>& piece : pieceList) {
        const PropTyper* typing = piece ? piece->FindComponent<PropTyper>() : nullptr;
        if (!typing) {
            continue;
        }
        if (typing->brick) {
            myBrickList.push_back(piece);
        }
        if (typing->metal) {
            myMetalList.push_back(piece);
        }
        if (typing->wood) {
            myWoodList.push_back(piece);
        }
    }
    StartRoutine(SetPiece());
}

Routine GateDisplay::SetPiece() {
    // By now the pieces have typed themselves; a material gate then hides them.
    co_await WaitSeconds{kSetPieceDelay};
    if (!paint) {
        for (const Ref<SceneObject>& piece : pieceList) {
            if (SceneObject* hidden = piece.Get()) {
                hidden->SetActiveFlag(false);
            }
        }
    }
    piecesSet = true;
    WriteText();
}

// Keeps each piece's PropTyper by index so that repeated searches need not look the component up
// again. An entry is renewed when its slot holds another piece or the remembered component is
// gone, and a change in the list's length drops them all. The result is null for an empty slot or
// a piece without a PropTyper; index must be below pieceList.size().
PropTyper* GateDisplay::TypingOf(size_t index) const {
    if (typings_.size() != pieceList.size()) {
        typings_.assign(pieceList.size(), {});
    }
    auto& [piece, typing] = typings_[index];
    if (!(piece == pieceList[index]) || !typing) {
        piece = pieceList[index];
        typing = piece ? piece->FindComponent<PropTyper>() : nullptr;
    }
    return typing.Get();
}

// Reads a piece's scale the first time it is asked for and keeps it, so the call has to come
// before the piece is shrunk: read halfway through its growth, a scale of 0.5 would become its
// full size. A change in the list's length drops the kept scales, so the list should not change
// while pieces are growing.
glm::vec3 GateDisplay::AuthoredScaleOf(size_t index) {
    if (authoredScales_.size() != pieceList.size()) {
        authoredScales_.assign(pieceList.size(), {});
    }
    auto& [piece, scale] = authoredScales_[index];
    if (!(piece == pieceList[index])) {
        piece = pieceList[index];
        scale = piece ? piece->transform.localScale() : glm::vec3(1.0f);
    }
    return scale;
}

// An inactive piece, or one without a PropTyper, does not count as unpainted and so cannot hold up
// the completion of a paint gate.
bool GateDisplay::Unpainted(size_t index) const {
    const SceneObject* piece = pieceList[index].Get();
    const PropTyper* typing = piece && piece->activeFlag() ? TypingOf(index) : nullptr;
    return typing && !typing->painted;
}

// A piece waits to be placed while its own active flag is off, so a material gate fills from the
// bottom up, and hiding a placed piece makes it needed again.
size_t GateDisplay::NextPieceIndex() const {
    return LowestPiece(pieceList,
                       [](size_t, const SceneObject& piece) { return !piece.activeFlag(); });
}

size_t GateDisplay::NextPaintPieceIndex() const {
    return LowestPiece(pieceList, [this](size_t i, const SceneObject&) { return Unpainted(i); });
}

SceneObject* GateDisplay::NextPiece() const {
    const size_t next = NextPieceIndex();
    return next == kNoPiece ? nullptr : pieceList[next].Get();
}

SceneObject* GateDisplay::NextPaintPiece() const {
    const size_t next = NextPaintPieceIndex();
    return next == kNoPiece ? nullptr : pieceList[next].Get();
}

void GateDisplay::WriteText() {
    if (!paint) {
        const int bricks = CountActive(myBrickList);
        const int woods = CountActive(myWoodList);
        Write(myBrickText, Tally(bricks, myBrickList.size()));
        Write(myWoodText, Tally(woods, myWoodList.size()));
        RichText* brickLabel = myBrickText.Get();
        if (brickLabel && bricks == static_cast<int>(myBrickList.size()) &&
            brickLabel->sceneObject().activeFlag()) {
            // The wood label takes the finished brick label's place.
            if (RichText* woodLabel = myWoodText.Get()) {
                engine().tweens.WorldZ(woodLabel->sceneObject(),
                                       brickLabel->transform().position().z, kLabelSlideSeconds);
            }
            brickLabel->sceneObject().SetActiveFlag(false);
        }
        RichText* woodLabel = myWoodText.Get();
        if (woodLabel && woods == static_cast<int>(myWoodList.size()) &&
            woodLabel->sceneObject().activeFlag()) {
            woodLabel->sceneObject().SetActiveFlag(false);
        }
    } else {
        int painted = 0;
        const PropTyper* firstUnpainted = nullptr;
        for (size_t i = 0; i < pieceList.size(); ++i) {
            const SceneObject* piece = pieceList[i].Get();
            const PropTyper* typing = piece && piece->activeFlag() ? TypingOf(i) : nullptr;
            if (typing && typing->painted) {
                ++painted;
            } else if (typing && !firstUnpainted) {
                firstUnpainted = typing;
            }
        }
        const std::string tally = Tally(painted, pieceList.size());
        Write(myBrickText, tally);
        Write(myWoodText, tally);
        // The first unpainted piece in list order names the colour, not the lowest.
        if (firstUnpainted) {
            const int colour = firstUnpainted->colorIndex;
            const KindTables* tables = KindTables::Of(engine());
            if (const Color* tint = tables ? tables->ColourOf(colour) : nullptr) {
                Tint(brick, *tint);
                Tint(wood, *tint);
            }
        }
    }

    const size_t next = NextPieceIndex();
    const PropTyper* needed = next == kNoPiece ? nullptr : TypingOf(next);
    if (!needed) {
        return;
    }
    auto showMarker = [this](size_t kind) {
        for (const Ref<SceneObject>& marker : arrowList) {
            if (SceneObject* shown = marker.Get()) {
                shown->SetActiveFlag(false);
            }
        }
        if (SceneObject* shown = kind < arrowList.size() ? arrowList[kind].Get() : nullptr) {
            shown->SetActiveFlag(true);
        }
    };
    if (needed->brick) {
        showMarker(kBrick);
    }
    if (needed->metal) {
        showMarker(kMetal);
    }
    if (needed->wood) {
        showMarker(kWood);
    }

    // Only the player's gate points at the supply zones.
    const LevelRegistry* levels = LevelRegistry::Of(engine());
    if (myIndex != 1 || !levels) {
        return;
    }
    for (const Ref<ZoneDisplay>& zone : levels->zoneList) {
        if (SceneObject* hint = zone ? zone->arrow.Get() : nullptr) {
            hint->SetActiveFlag(false);
        }
    }
    for (const Ref<ZoneDisplay>& zone : levels->zoneList) {
        if (zone && zone->myIndex == needed->myIndex) {
            if (SceneObject* hint = zone->arrow.Get()) {
                hint->SetActiveFlag(true);
            }
            break;
        }
    }
}

Routine GateDisplay::OpenRoad(int Count, Ref<Deliverer> carrier) {
    if (!carrier) {
        co_return;  // nobody delivers
    }
    // A start while a delivery is open takes it over: its carrier stepped out
    // and back in before that delivery's next step, which now ends it. This
    // one delivers the load as it is now.
    opening = true;
    const unsigned delivery = ++deliveries_;
    const LevelRegistry* levels = LevelRegistry::Of(engine());
    const float budget = static_cast<float>(Count) * (levels ? levels->wallOpenCount : 0.0f);
    bool foundComplete = false;
    for (int step = 0; budget > static_cast<float>(step); ++step) {
        // The routine runs on its carrier, so a carrier gone means it is stopping too.
        Deliverer* deliverer = carrier.Get();
        if (!deliverer) {
            co_return;
        }
        const Step outcome = DeliverOne(*deliverer);
        if (outcome == Step::CarrierLeft) {
            break;  // the next entry delivers afresh
        }
        if (outcome == Step::Completed) {
            foundComplete = true;
            continue;  // found at the start of a step, so no wait
        }
        co_await WaitSeconds{kStepSeconds};
        if (delivery != deliveries_) {
            co_return;  // taken over by a later entry
        }
        if (paint) {
            foundComplete = AfterPaintStep(carrier.Get()) || foundComplete;
        }
    }
    opening = false;
    // A material gate is found complete when a step begins and a paint gate
    // after a step's wait, so a house filled by the last step of the budget,
    // or painted full in the step its carrier walked out in, would stand full
    // with the level going on until the carrier came back with something (an
    // opponent never would, and the level would run for ever). The gate is
    // looked at once more as the delivery ends.
    Deliverer* deliverer = carrier.Get();
    const bool full = paint ? NextPaintPieceIndex() == kNoPiece : NextPieceIndex() == kNoPiece;
    if (deliverer && !foundComplete && !pieceList.empty() && full) {
        deliverer->Apply({.outcome = DeliveryStep::Outcome::Completed,
                          .paint = paint,
                          .progress = openingValue});
        WriteText();
    }
}

DeliveryStep GateDisplay::TakeStep(const Deliverer& carrier) {
    using Outcome = DeliveryStep::Outcome;
    const float pieceShare = pieceList.empty() ? 0.0f : 1.0f / static_cast<float>(pieceList.size());
    // Only the player's filled pieces count as progress.
    auto filled = [&](SceneObject& piece) {
        if (carrier.byPlayer()) {
            openingValue += pieceShare;
        }
        return DeliveryStep{Outcome::Filled, paint, prop, piece, piece.transform.position(),
                            openingValue};
    };
    if (!paint) {
        const size_t nextIndex = NextPieceIndex();
        if (nextIndex == kNoPiece) {
            return {.outcome = Outcome::Completed, .progress = openingValue};
        }
        // With nothing left on the carrier the previous item is reused.
        if (std::optional<Ref<PropTyper>> top = carrier.NextUnit(false)) {
            prop = *top;
        }
        SceneObject* next = pieceList[nextIndex].Get();
        const PropTyper* item = prop.Get();
        const PropTyper* needed = TypingOf(nextIndex);
        if (item && needed && needed->myIndex == item->myIndex) {
            // A piece matched again while still growing grows from zero once
            // more, to the scale it was authored with, not the one reached so far.
            startScale = AuthoredScaleOf(nextIndex);
            engine().tweens.Kill(*next);
            next->transform.SetLocalScale(glm::vec3(0.0f));
            engine().tweens.LocalScale(*next, startScale, boingDuration);
            const Renderer* look = item->FindComponent<Renderer>();
            if (Renderer* renderer = next->FindComponent<Renderer>(); renderer && look) {
                renderer->SetMaterial(look->assetMaterial);
            }
            return filled(*next);
        }
        return {.outcome = Outcome::Misfit, .unit = prop, .progress = openingValue};
    }

    const size_t next = NextPaintPieceIndex();
    if (std::optional<Ref<PropTyper>> last = carrier.NextUnit(true)) {
        prop = *last;  // the paint collected last
    }
    PropTyper* item = prop.Get();
    PropTyper* needed = next == kNoPiece ? nullptr : TypingOf(next);
    if (item && needed && item->colorIndex == needed->colorIndex) {
        needed->PaintMe();
        return filled(needed->sceneObject());
    }
    return {.outcome = Outcome::Misfit, .paint = true, .unit = prop, .progress = openingValue};
}

GateDisplay::Step GateDisplay::DeliverOne(Deliverer& carrier) {
    const DeliveryStep step = TakeStep(carrier);
    carrier.Apply(step);
    if (step.outcome == DeliveryStep::Outcome::Completed) {
        WriteText();
        return Step::Completed;
    }
    // A carrier that left keeps the raised bar; a filled piece stays hidden, growing.
    if (!carrier.stillInside()) {
        return Step::CarrierLeft;
    }
    if (step.outcome == DeliveryStep::Outcome::Filled) {
        if (SceneObject* placed = step.piece.Get(); placed && !paint) {
            placed->SetActiveFlag(true);
        }
        WriteText();
    }
    return Step::Wait;
}

bool GateDisplay::AfterPaintStep(Deliverer* carrier) {
    const bool completed = NextPaintPieceIndex() == kNoPiece && carrier;
    if (completed) {
        carrier->Apply(
            {.outcome = DeliveryStep::Outcome::Completed, .paint = true, .progress = openingValue});
    }
    WriteText();
    return completed;
}

void GateDisplay::OpenBlocks() {
    LevelRegistry* levels = LevelRegistry::Of(engine());
    for (const Ref<SceneObject>& entry : myBlocksList) {
        SceneObject* block = entry.Get();
        if (!block) {
            continue;
        }
        // Listed so the next spawn clears it, now that the gate no longer holds it.
        if (levels) {
            levels->levelList.push_back(entry);
        }
        block->SetParent(nullptr, true);
        block->SetActiveFlag(true);
    }
    sceneObject().SetActiveFlag(false);
}

}  // namespace stackyard

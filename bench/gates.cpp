// Delivery figures: one step of a player's delivery into a 200-piece gate from
// a 30-slot stack. Each step looks for the next piece and the top slot afresh
// and refreshes the gate's labels and markers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/carriers/PlayerDisplay.h"
#include "game/events/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/ui/CanvasManager.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

constexpr int kPieces = 200;  // 20 rows of 10
constexpr int kSlots = 30;

// The managers, a gate of brick and wood pieces (or coloured ones) past its
// set-up, and the player standing in it with a full stack or tank.
class DeliveryLevel {
public:
    explicit DeliveryLevel(bool paint) {
        SceneObject& managers = engine.scene.CreateObject("Managers");
        game = &managers.AttachComponent<GameManager>();
        levels = &managers.AttachComponent<LevelManager>();
        levels->wallOpenCount = 1.0f;
        for (int i = 0; i < 3; ++i) {
            levels->materialList.push_back(std::make_shared<Material>());
            levels->houseColorList.push_back(Color{0.1f * i, 0.5f, 0.5f, 1.0f});
        }
        SceneObject& canvasObject = engine.scene.CreateObject("Canvas");
        canvasObject.SetActiveFlag(false);
        auto& canvas = canvasObject.AttachComponent<CanvasManager>();
        canvas.playerFillImage = canvasObject.AddChild("Bar").AttachComponent<Image>();
        canvas.fillAreaTypeText = canvasObject.AddChild("Caption").AttachComponent<Text>();
        canvasObject.SetActiveFlag(true);
        engine.RunFrame();

        SceneObject& gateObject = engine.scene.CreateObject("Gate");
        gateObject.SetActiveFlag(false);
        gate = &gateObject.AttachComponent<GateDisplay>();
        gate->myIndex = 1;
        gate->paint = paint;
        gate->boingDuration = 0.25f;
        for (int i = 0; i < kPieces; ++i) {
            SceneObject& piece = gateObject.AddChild("Piece" + std::to_string(i));
            piece.transform.SetLocalPosition({static_cast<float>(i % 10), i / 10 * 0.5f, 0.0f});
            piece.AttachComponent<ShapeRenderer>();
            auto& typing = piece.AttachComponent<PropTyper>();
            typing.brick = i % 4 != 3;
            typing.wood = i % 4 == 3;
            typing.colorIndex = 1;
            gate->pieceList.emplace_back(piece);
        }
        for (const char* name : {"BrickText", "MetalText", "WoodText"}) {
            SceneObject& label = gateObject.AddChild(name);
            (name[0] == 'B'   ? gate->myBrickText
             : name[0] == 'W' ? gate->myWoodText
                              : gate->myMetalText) = label.AttachComponent<RichText>();
        }
        gate->brick = gateObject.AddChild("BrickImage").AttachComponent<Image>();
        gate->wood = gateObject.AddChild("WoodImage").AttachComponent<Image>();
        for (int i = 0; i < 3; ++i) {
            gate->arrowList.emplace_back(gateObject.AddChild("Marker"));
        }
        gateObject.SetActiveFlag(true);

        SceneObject& body = engine.scene.CreateObject("Player");
        body.SetActiveFlag(false);
        player = &body.AttachComponent<PlayerDisplay>();
        player->myIndex = 1;
        player->maxCollectCount = kSlots;
        for (int i = 0; i < kSlots; ++i) {
            SceneObject& slot = body.AddChild("Slot" + std::to_string(i));
            slot.transform.SetLocalPosition({0.0f, 1.0f + 0.25f * static_cast<float>(i), 0.0f});
            slot.AttachComponent<ShapeRenderer>();
            slot.AttachComponent<PropTyper>().myIndex = kBrick;
            player->myCollectPos.emplace_back(slot);
        }
        body.SetActiveFlag(true);
        engine.RunSeconds(0.25);  // the gate hid its pieces; the player took the gate
        game->StartGame();
        player->inside = true;
        paintProp = &engine.scene.CreateObject("Paint").AttachComponent<PropTyper>();
        paintProp->colorIndex = 1;
        Refill();
    }

    // Back to a full load, the pieces filled so far empty again and the grow
    // tweens gone, so every measured step does the same work.
    void Refill() {
        for (const auto& slot : player->myCollectPos) {
            slot->SetActiveFlag(true);
        }
        for (const auto& piece : gate->pieceList) {
            if (gate->paint) {
                piece->FindComponent<PropTyper>()->painted = false;
            } else {
                piece->SetActiveFlag(false);
            }
        }
        player->paintFillValue = 100.0f;
        player->paintTypeList.assign(kSlots, Ref<PropTyper>(paintProp));
        engine.tweens.Clear();
    }

    Engine engine;
    GameManager* game = nullptr;
    LevelManager* levels = nullptr;
    GateDisplay* gate = nullptr;
    PlayerDisplay* player = nullptr;
    PropTyper* paintProp = nullptr;
};

void Steps(benchmark::State& state, bool paint) {
    DeliveryLevel level(paint);
    int taken = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(level.gate->DeliverOne(*level.player));
        if (++taken == kSlots) {
            state.PauseTiming();
            level.Refill();
            taken = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// A brick from the top of the stack onto the lowest hidden piece: it grows in,
// the bar moves, the labels and markers are rewritten.
void MaterialDeliveryStep(benchmark::State& state) {
    Steps(state, false);
}
BENCHMARK(MaterialDeliveryStep)->Unit(benchmark::kMicrosecond);

// The paint collected last onto the lowest unpainted piece of its colour.
void PaintDeliveryStep(benchmark::State& state) {
    Steps(state, true);
}
BENCHMARK(PaintDeliveryStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stackyard

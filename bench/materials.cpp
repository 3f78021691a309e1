// Supply-zone figures: a level of 20 zones and 600 props while the game runs,
// the zones' refill passes and the props' per-frame work in each frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "game/events/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/materials/PropDisplay.h"
#include "game/materials/ZoneDisplay.h"
#include "platform/physics/BoxVolume.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"

namespace stackyard {
namespace {

constexpr int kZones = 20;
constexpr int kPropsPerZone = 30;  // 600 props
constexpr int kSlotsPerZone = 20;

// The managers, a prop template and the zones, running, past the zones' first
// 3 s wait so every frame is a frame of play.
class ZoneLevel {
public:
    ZoneLevel() {
        SceneObject& managers = engine.scene.CreateObject("Managers");
        game = &managers.AttachComponent<GameManager>();
        levels = &managers.AttachComponent<LevelManager>();
        for (int i = 0; i < 3; ++i) {
            levels->materialList.push_back(std::make_shared<Material>());
        }
        engine.RunFrame();  // the level manager's own spawn, before the zones exist

        SceneObject& prop = propTemplate.root();
        prop.tag = "Collect";
        prop.AttachComponent<ShapeRenderer>();
        prop.AttachComponent<PropTyper>();
        prop.AttachComponent<PropDisplay>();
        prop.AttachComponent<BoxVolume>().SetTrigger(true);

        for (int z = 0; z < kZones; ++z) {
            SceneObject& object = engine.scene.CreateObject("Zone" + std::to_string(z));
            object.SetActiveFlag(false);
            object.transform.SetPosition(
                {static_cast<float>(z % 5) * 10.0f, 0.0f, static_cast<float>(z / 5) * 10.0f});
            auto& zone = object.AttachComponent<ZoneDisplay>();
            zone.myIndex = z % 3;
            zone.spawnPropCount = kPropsPerZone;
            zone.propPrefab = prop;
            SceneObject& slots = object.AddChild("Slots");
            for (int s = 0; s < kSlotsPerZone; ++s) {
                slots.AddChild("Slot").transform.SetLocalPosition(
                    {static_cast<float>(s % 5), 0.0f, static_cast<float>(s / 5)});
            }
            zone.spawnPositions = slots;
            object.SetActiveFlag(true);
            zones.push_back(&zone);
        }
        game->StartGame();
        engine.RunSeconds(3.5);
    }

    // What the end of a carrier's take does to a prop, round the zones in turn.
    void TakeOne() {
        ZoneDisplay& zone = *zones[static_cast<size_t>(next_ % kZones)];
        const auto& slots = zone.spawnPositions->children();
        SceneObject& slot = *slots[static_cast<size_t>((next_ / kZones) % kSlotsPerZone)];
        ++next_;
        if (!slot.children().empty()) {
            SceneObject& prop = *slot.GetChild(0);
            prop.SetParent(nullptr);
            prop.SetActiveFlag(false);
        }
    }

    Engine engine;
    Template propTemplate{"props/material"};
    GameManager* game = nullptr;
    LevelManager* levels = nullptr;
    std::vector<ZoneDisplay*> zones;

private:
    int next_ = 0;
};

// Every slot stocked: each pass only looks for empty slots.
void StockedLevelFrame(benchmark::State& state) {
    ZoneLevel level;
    for (auto _ : state) {
        level.engine.RunFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StockedLevelFrame)->Unit(benchmark::kMicrosecond);

// A prop taken every frame (more than several carriers manage): passes place
// props and pop-ins run all the time.
void BusyLevelFrame(benchmark::State& state) {
    ZoneLevel level;
    for (int i = 0; i < 600; ++i) {  // into a steady state
        level.TakeOne();
        level.engine.RunFrame();
    }
    for (auto _ : state) {
        level.TakeOne();
        level.engine.RunFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BusyLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stackyard

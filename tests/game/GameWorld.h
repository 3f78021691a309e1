#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/carriers/AnimatorDisplay.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/events/GameManager.h"
#include "game/flow/ButtonDisplay.h"
#include "game/flow/FinishPlatform.h"
#include "game/flow/LevelManager.h"
#include "game/ui/CanvasManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/FadeGroup.h"

namespace stackyard::testing {

// The player's animator: "Run" enters a stand-walk-run blend by "yDir" that
// moves the character along its facing at "yDir" units a second.
std::shared_ptr<AnimationGraph> RunnerController();

// A game scene built in code: the three managers, a canvas with every widget,
// two shop buttons, two level templates ("A" and "B", each with a finish
// platform), one player template (with an animator) and a coin template.
class GameWorld {
public:
    // Builds the scene template; tests may change it before Start().
    GameWorld();

    // Instantiates the scene (every component created) and runs the first frame,
    // in which the level manager spawns the stored level.
    void Start();

    AssetRef<SoundClip> Clip(const char* name);

    MemoryAnalytics& analytics() { return static_cast<MemoryAnalytics&>(*engine.analytics); }
    std::vector<MemoryAnalytics::Event> Events() { return analytics().events; }
    PlayerDisplay* Player() { return levels->_player.Get(); }
    // Which level template the current level came from.
    std::string BuiltTemplate() {
        SceneObject* level = levels->levelList.empty() ? nullptr : levels->levelList[0].Get();
        return level && level->GetChild(0) ? level->GetChild(0)->name : "";
    }
    int ActiveCoins() {
        int active = 0;
        for (const auto& coin : levels->moneyList) {
            active += coin && coin->activeFlag() ? 1 : 0;
        }
        return active;
    }
    ButtonDisplay& Shop(size_t index) { return *levels->buttonList[index]; }
    bool Interactable(size_t index) { return Shop(index).FindComponent<Button>()->interactable; }

    Engine engine;
    Template sceneTemplate{"scene"};
    Template levelA{"levels/a"};
    Template levelB{"levels/b"};
    Template playerTemplate{"carriers/player"};
    Template coinTemplate{"coin"};
    GameManager* game = nullptr;
    LevelManager* levels = nullptr;
    CanvasManager* canvas = nullptr;
};

}  // namespace stackyard::testing

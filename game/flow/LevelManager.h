#pragma once

#include <vector>

#include "game/events/GameEvents.h"
#include "game/flow/LevelSounds.h"
#include "game/flow/LevelSpawner.h"
#include "game/flow/ShopButtons.h"
#include "game/flow/StoredCount.h"
#include "game/flow/Wallet.h"
#include "game/materials/KindTables.h"
#include "game/materials/LevelRegistry.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/render/Material.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

class ButtonDisplay;
class PlayerDisplay;

// Builds the current level and holds what the level's parts work on, under the
// names content and the other components use. The registries and the material
// and colour tables are parts the folders below read (LevelRegistry,
// KindTables); the spawn, the coin balance, the shop buttons and the two
// sound effects are parts of its own. It pays out and plays its sounds as the
// game events tell it.
class LevelManager : public Component,
                     public LevelRegistry,
                     public KindTables,
                     public GameEventListener {
    STACKYARD_COMPONENT(LevelManager)
public:
    static constexpr int kCoinPoolSize = LevelSpawner::kCoinPoolSize;
    // The largest authored wallOpenCount (content/README.md, "Limits").
    static constexpr float kMaxWallOpenCount = 100.0f;

    std::vector<Ref<SceneObject>> personPrefabList;
    std::vector<Ref<SceneObject>> levelPrefabsList;
    std::vector<Ref<SceneObject>> collectPrefabList;
    std::vector<Ref<SceneObject>> collectList;
    Ref<SceneObject> collectSpawnPos;
    Ref<SceneObject> moneyPrefab;
    std::vector<Ref<SceneObject>> moneyList;
    Ref<PlayerDisplay> _player;
    std::vector<Ref<ButtonDisplay>> buttonList;
    Ref<SoundPlayer> source;
    AssetRef<SoundClip> sound01;
    AssetRef<SoundClip> sound02;
    int myMoney = 0;

    // The most a save can sensibly hold (StoredCount reads anything else as
    // the nearest bound).
    static constexpr int kMostLevel = 9'999'999;
    static constexpr int kMostMoney = Wallet::kMostMoney;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnGameEvent(const GameEvent& event) override;
    void CheckAuthored(AuthoredCheck& check) const override;

    void SpawnLevel();
    void ResetList(std::vector<Ref<SceneObject>>& list);

    void WriteMoney();
    void CallMoney();
    void DecreaseMoney(int price);
    void ResetButtons();
    void PlayCollect();
    void PlayDrop();

    static void Describe(Describer<LevelManager>& d);

    // Raises the level by one (not past kMostLevel) and saves it, unless the
    // store holds it already (a won level is saved as it is won).
    void AdvanceLevel();

private:
    int NextLevelNumber() const;
    StoredCount savedLevel_{"Level", kMostLevel};
    Wallet wallet_{myMoney};
    ShopButtons shop_{buttonList};
    LevelSounds sounds_{source, sound01, sound02};
    LevelSpawner spawner_{*this, {levelPrefabsList, personPrefabList, moneyPrefab}, moneyList};
};

}  // namespace stackyard

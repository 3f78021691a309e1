#pragma once

#include <vector>

#include "game/events/GameEvents.h"
#include "game/materials/KindTables.h"
#include "game/materials/LevelRegistry.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/render/Material.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

class ButtonDisplay;
class PlayerDisplay;
class ZoneDisplay;

// Builds the current level. Its registries and its material and colour tables
// are parts of their own (LevelRegistry, KindTables) that the things below it
// read; it keeps the coin balance, the shop buttons and the two sound effects,
// and pays out and plays its sounds as the game events tell it.
class LevelManager : public Component,
                     public LevelRegistry,
                     public KindTables,
                     public GameEventListener {
    STACKYARD_COMPONENT(LevelManager)
public:
    // Each spawn makes exactly this many inactive coins.
    static constexpr int kCoinPoolSize = 50;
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

    // The most a save can sensibly hold. A stored value outside 0..most is
    // damage: it is read as the nearest bound, and the arithmetic on it
    // (the next level, a reward) stays within the same range.
    static constexpr int kMostLevel = 9'999'999;
    static constexpr int kMostMoney = 999'999'999;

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
    // The collect sound for a pick-up onto `carried` pieces.
    void PlayCollect(int carried);
    void PlayDrop();
    // The collect sound's pitch for a pick-up onto `carried` pieces: a
    // semitone higher for each, up to an octave.
    static float PickUpPitch(int carried);

    static void Describe(Describer<LevelManager>& d);

    // Raises the level by one (not past kMostLevel) and saves it.
    void AdvanceLevel();

private:
    void CheckLevels(AuthoredCheck& check) const;
    // The stored value of `key` within 0..most; the first out-of-range read of
    // each key says so in the log.
    int ReadSaved(const char* key, int most, bool& reported);
    void SaveMoney(long long money);

    bool levelReported_ = false;
    bool moneyReported_ = false;
};

}  // namespace stackyard

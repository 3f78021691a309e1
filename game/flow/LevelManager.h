#pragma once

#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/render/Material.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

class ButtonDisplay;
class PlayerDisplay;
class ZoneDisplay;

// Builds the current level and keeps its registries, the material and colour
// tables, the coin balance, the shop buttons and the two sound effects.
class LevelManager : public Component {
    STACKYARD_COMPONENT(LevelManager)
public:
    // Each spawn makes exactly this many inactive coins.
    static constexpr int kCoinPoolSize = 50;
    // The largest authored wallOpenCount (content/README.md, "Limits").
    static constexpr float kMaxWallOpenCount = 100.0f;

    std::vector<Ref<SceneObject>> propList;
    std::vector<Ref<SceneObject>> gateList;
    std::vector<Ref<SceneObject>> personList;
    std::vector<Ref<SceneObject>> levelList;
    std::vector<Ref<SceneObject>> personPrefabList;
    std::vector<Ref<SceneObject>> levelPrefabsList;
    int level = 0;
    Ref<SceneObject> personSpawnPositions;
    float wallOpenCount = 0.0f;
    std::vector<Ref<SceneObject>> collectPrefabList;
    std::vector<Ref<SceneObject>> collectList;
    std::vector<AssetRef<Material>> materialList;
    Ref<SceneObject> collectSpawnPos;
    std::vector<Color> houseColorList;
    std::vector<AssetRef<Material>> houseMaterialList;
    bool materialMode = false;
    Ref<SceneObject> moneyPrefab;
    std::vector<Ref<SceneObject>> moneyList;
    Ref<PlayerDisplay> _player;
    std::vector<Ref<ZoneDisplay>> zoneList;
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

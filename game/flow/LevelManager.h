#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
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
    static inline Ref<LevelManager> instance;

    // Each spawn makes exactly this many inactive coins.
    static constexpr int kCoinPoolSize = 50;

    std::vector<Ref<GameObject>> propList;
    std::vector<Ref<GameObject>> gateList;
    std::vector<Ref<GameObject>> personList;
    std::vector<Ref<GameObject>> levelList;
    std::vector<Ref<GameObject>> personPrefabList;
    std::vector<Ref<GameObject>> levelPrefabsList;
    int level = 0;
    Ref<GameObject> personSpawnPositions;
    float wallOpenCount = 0.0f;
    std::vector<Ref<GameObject>> collectPrefabList;
    std::vector<Ref<GameObject>> collectList;
    std::vector<AssetRef<Material>> materialList;
    Ref<GameObject> collectSpawnPos;
    std::vector<Color> houseColorList;
    std::vector<AssetRef<Material>> houseMaterialList;
    bool materialMode = false;
    Ref<GameObject> moneyPrefab;
    std::vector<Ref<GameObject>> moneyList;
    Ref<PlayerDisplay> _player;
    std::vector<Ref<ZoneDisplay>> zoneList;
    std::vector<Ref<ButtonDisplay>> buttonList;
    Ref<AudioSource> source;
    AssetRef<AudioClip> sound01;
    AssetRef<AudioClip> sound02;
    int myMoney = 0;

    void OnCreate() override;
    void OnFirstFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    void SpawnLevel();
    void ResetList(std::vector<Ref<GameObject>>& list);

    void WriteMoney();
    void CallMoney();
    void DecreaseMoney(int price);
    void ResetButtons();
    void PlayCollect();
    void PlayDrop();

    static void Describe(Describer<LevelManager>& d);

private:
    void CheckLevels(AuthoredCheck& check) const;
};

}  // namespace stackyard

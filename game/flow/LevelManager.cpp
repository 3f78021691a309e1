#include "game/flow/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "game/carriers/CarriedStack.h"
#include "game/carriers/EnemyDisplay.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/events/GameManager.h"
#include "game/events/PartBoard.h"
#include "game/flow/ButtonDisplay.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/ZoneDisplay.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {
constexpr const char* kLevelKey = "Level";
constexpr const char* kMoneyKey = "Money";
constexpr int kReward = 10;
constexpr int kMostCoinsShowing = 5;
}  // namespace

void LevelManager::Describe(Describer<LevelManager>& d) {
    d.Field("propList", &LevelManager::propList)
        .Field("gateList", &LevelManager::gateList)
        .Field("personList", &LevelManager::personList)
        .Field("levelList", &LevelManager::levelList)
        .Field("personPrefabList", &LevelManager::personPrefabList)
        .Instantiated()
        .Field("levelPrefabsList", &LevelManager::levelPrefabsList)
        .Instantiated()
        .Field("level", &LevelManager::level)
        .Field("personSpawnPositions", &LevelManager::personSpawnPositions)
        .Field("wallOpenCount", &LevelManager::wallOpenCount)
        .Field("collectPrefabList", &LevelManager::collectPrefabList)
        .Field("collectList", &LevelManager::collectList)
        .Field("materialList", &LevelManager::materialList)
        .Field("collectSpawnPos", &LevelManager::collectSpawnPos)
        .Field("houseColorList", &LevelManager::houseColorList)
        .Field("houseMaterialList", &LevelManager::houseMaterialList)
        .Field("materialMode", &LevelManager::materialMode)
        .Field("moneyPrefab", &LevelManager::moneyPrefab)
        .Instantiated()
        .Field("moneyList", &LevelManager::moneyList)
        .Field("_player", &LevelManager::_player)
        .Field("zoneList", &LevelManager::zoneList)
        .Field("buttonList", &LevelManager::buttonList)
        .Field("source", &LevelManager::source)
        .Field("sound01", &LevelManager::sound01)
        .Field("sound02", &LevelManager::sound02)
        .Field("myMoney", &LevelManager::myMoney)
        .Operation("SpawnLevel", &LevelManager::SpawnLevel)
        .Operation("WriteMoney", &LevelManager::WriteMoney)
        .Operation("CallMoney", &LevelManager::CallMoney)
        .Operation("ResetButtons", &LevelManager::ResetButtons)
        .Operation("PlayCollect", &LevelManager::PlayCollect)
        .Operation("PlayDrop", &LevelManager::PlayDrop);
}

void LevelManager::OnCreate() {
    if (!scene().ClaimTheOne(*this)) {
        scene().Destroy(sceneObject());
    } else {
        PartBoard& parts = PartBoard::Of(engine());
        parts.Offer<LevelRegistry>(*this, *this);
        parts.Offer<KindTables>(*this, *this);
        GameEvents::Of(engine()).Listen(*this);
    }
    source = FindComponent<SoundPlayer>();
}

void LevelManager::OnGameEvent(const GameEvent& event) {
    using Kind = GameEvent::Kind;
    switch (event.kind) {
        case Kind::PlayerJoined:
            if (event.carrier) {
                _player = event.carrier->FindComponent<PlayerDisplay>();
            }
            break;
        case Kind::CollectStarted:
            if (event.byPlayer) {
                PlayCollect(event.carried);
            }
            break;
        case Kind::PieceDelivered:
            if (event.byPlayer && !event.paint) {
                PlayDrop();
            }
            break;
        case Kind::Misfit:
            // Only the player is paid for what the house cannot use.
            if (event.byPlayer) {
                CallMoney();
            }
            break;
        default:
            break;
    }
}

void LevelManager::OnFirstFrame() {
    level = ReadSaved(kLevelKey, kMostLevel, levelReported_);
    SpawnLevel();
}

int LevelManager::ReadSaved(const char* key, int most, bool& reported) {
    const int stored = engine().store->GetInt(key);
    const int sane = std::clamp(stored, 0, most);
    if (sane != stored && !reported) {
        reported = true;
        engine().log.Debug(std::string("Saved ") + key + " " + std::to_string(stored) +
                           " is outside 0.." + std::to_string(most) + "; using " +
                           std::to_string(sane));
    }
    return sane;
}

void LevelManager::AdvanceLevel() {
    level = std::clamp(level, 0, kMostLevel - 1) + 1;
    engine().store->SetInt(kLevelKey, level);
}

void LevelManager::CheckAuthored(AuthoredCheck& check) const {
    if (levelPrefabsList.empty()) {
        check.Error("levelPrefabsList needs at least one level template");
    }
    for (size_t i = 0; i < levelPrefabsList.size(); ++i) {
        if (!levelPrefabsList[i]) {
            check.Error("levelPrefabsList[" + std::to_string(i) + "] names no template");
        }
    }
    for (size_t i = 0; i < personPrefabList.size(); ++i) {
        if (!personPrefabList[i]) {
            check.Error("personPrefabList[" + std::to_string(i) + "] names no template");
        }
    }
    const SceneObject* spawns = personSpawnPositions.Get();
    const size_t spawnCount = spawns ? spawns->children().size() : 0;
    if (spawnCount < personPrefabList.size()) {
        check.Error("personSpawnPositions has " + std::to_string(spawnCount) +
                    " children but personPrefabList has " +
                    std::to_string(personPrefabList.size()) + " carrier templates");
    }
    if (materialList.size() < 3) {
        check.Error("materialList needs three entries (brick, metal, wood), has " +
                    std::to_string(materialList.size()));
    }
    for (size_t i = 0; i < materialList.size(); ++i) {
        if (!materialList[i]) {
            check.Error("materialList[" + std::to_string(i) + "] names no material");
        }
    }
    if (!moneyPrefab) {
        check.Error("moneyPrefab names no coin template");
    }
    // A delivery takes steps while the carried count times this exceeds the
    // steps taken: at 0 nothing is ever delivered, and a huge one never ends.
    if (!(wallOpenCount > 0.0f) || wallOpenCount > kMaxWallOpenCount) {
        check.Error("wallOpenCount " + AuthoredCheck::Number(wallOpenCount) +
                    " is outside 0 (excluded) to " + AuthoredCheck::Number(kMaxWallOpenCount));
    }
    CheckLevels(check);
}

namespace {
struct CarrierSeat {
    int index = 0;
    int floor = 0;
};

std::optional<CarrierSeat> SeatOf(const SceneObject& carrier) {
    if (const auto* player = carrier.FindInTree<PlayerDisplay>(true)) {
        return CarrierSeat{player->myIndex, player->myFloor};
    }
    if (const auto* enemy = carrier.FindInTree<EnemyDisplay>(true)) {
        return CarrierSeat{enemy->myIndex, enemy->myFloor};
    }
    return std::nullopt;
}

std::string Entry(const char* list, size_t i, const SceneObject& object) {
    return std::string(list) + "[" + std::to_string(i) + "] (" + object.name + ")";
}

// Whether the carrier template is an opponent (it walks to its gate's stand point).
bool IsOpponent(const SceneObject& carrier) {
    return carrier.FindInTree<PlayerDisplay>(true) == nullptr &&
           carrier.FindInTree<EnemyDisplay>(true) != nullptr;
}
}  // namespace

// Every carrier needs a gate of its index on its starting floor in every level
// (a gate off floor 0 takes index 0), and every colour index a level uses needs
// an entry in the colour tables.
void LevelManager::CheckLevels(AuthoredCheck& check) const {
    const size_t colours = materialMode ? houseMaterialList.size() : houseColorList.size();
    const char* colourList = materialMode ? "houseMaterialList" : "houseColorList";
    for (size_t i = 0; i < levelPrefabsList.size(); ++i) {
        const SceneObject* level = levelPrefabsList[i].Get();
        if (!level) {
            continue;
        }
        const auto gates = level->FindAllInTree<GateDisplay>(true);
        for (size_t j = 0; j < personPrefabList.size(); ++j) {
            const SceneObject* carrier = personPrefabList[j].Get();
            const auto seat = carrier ? SeatOf(*carrier) : std::nullopt;
            if (!seat) {
                continue;
            }
            bool found = false;
            for (const GateDisplay* gate : gates) {
                const int index = gate->myFloor != 0 ? 0 : gate->myIndex;
                const bool taken = index == seat->index && gate->myFloor == seat->floor;
                if (taken && !found && IsOpponent(*carrier) && !gate->myPersonPos) {
                    check.Error(Entry("levelPrefabsList", i, *level) + ": gate \"" +
                                gate->sceneObject().name + "\" of " +
                                Entry("personPrefabList", j, *carrier) +
                                " has no myPersonPos, the point its opponent stands on to deliver");
                }
                found = found || taken;
            }
            if (!found) {
                check.Error(Entry("levelPrefabsList", i, *level) + " has no gate with myIndex " +
                            std::to_string(seat->index) + " on floor " +
                            std::to_string(seat->floor) + " for " +
                            Entry("personPrefabList", j, *carrier));
            }
        }
        int highest = -1;
        for (const GateDisplay* gate : gates) {
            if (!gate->paint) {
                continue;
            }
            for (const Ref<SceneObject>& piece : gate->pieceList) {
                if (const PropTyper* typer = piece ? piece->FindComponent<PropTyper>() : nullptr) {
                    highest = std::max(highest, typer->colorIndex);
                }
            }
        }
        const int highestLabel = highest;
        for (const ZoneDisplay* zone : level->FindAllInTree<ZoneDisplay>(true)) {
            if (zone->myIndex == kPaint && !zone->brick && !zone->metal && !zone->wood) {
                highest = std::max(highest, zone->colorIndex);
            }
        }
        if (highest >= static_cast<int>(colours)) {
            check.Error(Entry("levelPrefabsList", i, *level) + " paints with colour index " +
                        std::to_string(highest) + " but " + colourList + " has " +
                        std::to_string(colours) + " entries");
        }
        // The gates' requirement images are tinted from houseColorList whichever
        // way the pieces are painted.
        if (materialMode && highestLabel >= static_cast<int>(houseColorList.size())) {
            check.Error(Entry("levelPrefabsList", i, *level) +
                        " labels its gates with colour index " + std::to_string(highestLabel) +
                        " but houseColorList has " + std::to_string(houseColorList.size()) +
                        " entries");
        }
    }
}

void LevelManager::ResetList(std::vector<Ref<SceneObject>>& list) {
    for (const Ref<SceneObject>& entry : list) {
        if (SceneObject* object = entry.Get()) {
            scene().Destroy(*object);
        }
    }
    list.clear();
}

void LevelManager::SpawnLevel() {
    // 1-2: shop buttons usable again; nothing plays until tap to play.
    for (const Ref<ButtonDisplay>& button : buttonList) {
        if (ButtonDisplay* shop = button.Get()) {
            shop->used = false;
        }
    }
    if (GameManager* game = scene().TheOne<GameManager>()) {
        game->isGameRunning = false;
    }

    // 3-4: tear the previous level down through its registries.
    ResetList(levelList);
    ResetList(personList);
    ResetList(gateList);
    ResetList(propList);
    for (const Ref<ZoneDisplay>& zone : zoneList) {
        if (ZoneDisplay* supply = zone.Get()) {
            scene().Destroy(supply->sceneObject());
        }
    }
    zoneList.clear();

    // 5: the level template for this number, at the world origin.
    if (!levelPrefabsList.empty()) {
        const int count = static_cast<int>(levelPrefabsList.size());
        const int index = ((level % count) + count) % count;
        if (SceneObject* original = levelPrefabsList[static_cast<size_t>(index)].Get()) {
            SceneObject& copy = scene().Instantiate(*original);
            copy.transform.SetPosition(glm::vec3(0.0f));
            levelList.emplace_back(copy);
            copy.SetActiveFlag(true);
        }
    }

    // 6: the carriers, each at its spawn position.
    SceneObject* spawns = personSpawnPositions.Get();
    for (size_t i = 0; i < personPrefabList.size(); ++i) {
        SceneObject* original = personPrefabList[i].Get();
        if (!original) {
            continue;
        }
        SceneObject& copy = scene().Instantiate(*original);
        if (SceneObject* spot = spawns ? spawns->GetChild(static_cast<int>(i)) : nullptr) {
            copy.transform.SetPosition(spot->transform.position());
        }
        personList.emplace_back(copy);
        copy.SetActiveFlag(true);
    }

    // 7: a fresh pool of inactive coins.
    ResetList(moneyList);
    if (SceneObject* coin = moneyPrefab.Get()) {
        for (int i = 0; i < kCoinPoolSize; ++i) {
            SceneObject& copy = scene().Instantiate(*coin);
            copy.SetActiveFlag(false);
            moneyList.emplace_back(copy);
        }
    }

    // 8-13: labels, shop and panels.
    WriteMoney();
    ResetButtons();
    GameEvents::Send(engine(), {.kind = GameEvent::Kind::LevelSpawned, .level = level});
}

void LevelManager::WriteMoney() {
    myMoney = ReadSaved(kMoneyKey, kMostMoney, moneyReported_);
    GameEvents::Send(engine(), {.kind = GameEvent::Kind::BalanceShown, .coins = myMoney});
}

void LevelManager::CallMoney() {
    int showing = 0;
    for (const Ref<SceneObject>& coin : moneyList) {
        if (coin && coin->activeFlag()) {
            ++showing;
        }
    }
    if (showing <= kMostCoinsShowing) {
        for (const Ref<SceneObject>& entry : moneyList) {
            SceneObject* coin = entry.Get();
            if (!coin || coin->activeFlag()) {
                continue;
            }
            PlayerDisplay* player = _player.Get();
            if (SceneObject* point = player ? player->myMoneyText.Get() : nullptr) {
                coin->transform.SetPosition(point->transform.position());
            }
            coin->SetActiveFlag(true);
            break;
        }
    }
    const PlayerDisplay* player = _player.Get();
    const glm::vec3 where =
        player ? player->transform().position() + glm::vec3(0.0f, 1.6f, 0.0f) : glm::vec3(0.0f);
    // Told before the balance changes, so the coin counter counts the coins
    // in as they land.
    GameEvents::Send(engine(),
                     {.kind = GameEvent::Kind::CoinsEarned, .where = where, .coins = kReward});
    SaveMoney(static_cast<long long>(myMoney) + kReward);
    WriteMoney();
}

void LevelManager::DecreaseMoney(int price) {
    SaveMoney(static_cast<long long>(myMoney) - price);
    WriteMoney();
}

void LevelManager::SaveMoney(long long money) {
    myMoney = static_cast<int>(std::clamp<long long>(money, 0, kMostMoney));
    engine().store->SetInt(kMoneyKey, myMoney);
}

void LevelManager::ResetButtons() {
    for (const Ref<ButtonDisplay>& button : buttonList) {
        if (ButtonDisplay* shop = button.Get()) {
            shop->ResetMe();
        }
    }
}

void LevelManager::PlayCollect() {
    const PlayerDisplay* player = _player.Get();
    PlayCollect(player ? CarriedStack::OccupiedCount(player->myCollectPos) : 0);
}

void LevelManager::PlayCollect(int carried) {
    if (SoundPlayer* speaker = source.Get(); speaker && sound01) {
        // Higher with every piece already on the back: the stack is heard growing.
        speaker->PlayOverlapping(sound01, 1.0f, PickUpPitch(carried));
    }
}

float LevelManager::PickUpPitch(int carried) {
    constexpr int kMostSemitones = 12;
    const int semitones = std::clamp(carried, 0, kMostSemitones);
    return std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

void LevelManager::PlayDrop() {
    if (SoundPlayer* speaker = source.Get(); speaker && sound02) {
        speaker->PlayOverlapping(sound02);
    }
}

}  // namespace stackyard

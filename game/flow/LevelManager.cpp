/*
 * Runs the sequence of levels and joins money, shop and sounds to the game's events. OnFirstFrame
 * reads the saved level number and calls SpawnLevel, which stops play, replaces the level,
 * refreshes labels and buttons and then announces LevelSpawned. After that OnGameEvent reacts to
 * joins, pickups, deliveries, misfits and the level's outcome. Most of the work is handed to the
 * spawner, wallet, shop, sound and saved-level members, while this class decides when and in what
 * order they act.
 */
#include "game/flow/LevelManager.h"

#include <algorithm>

#include "game/carriers/CarriedStack.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/events/GameManager.h"
#include "game/events/PartBoard.h"
#include "game/flow/ButtonDisplay.h"
#include "game/flow/LevelContentCheck.h"
#include "game/materials/ZoneDisplay.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {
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
        // A delivery takes steps while the carried count times this exceeds the
        // steps taken: at 0 nothing is ever delivered, and a huge one never ends.
        .Range(Excluded{0}, kMaxWallOpenCount)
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
    // Only the manager that wins the claim offers its interfaces and listens to events; one that
    // fails has its object destroyed, so events are not handled twice.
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
            // An event without a carrier leaves `_player` as it was.
            if (event.carrier) {
                _player = event.carrier->FindComponent<PlayerDisplay>();
            }
            break;
        case Kind::CollectStarted:
            if (event.byPlayer) {
                sounds_.PlayCollect(event.carried);
            }
            break;
        case Kind::PieceDelivered:
            // Paint deliveries make no drop sound, and neither do the opponents' deliveries.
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
        case Kind::LevelDecided:
            // Kept as it is won, so a game closed on its win panel offers the
            // next level on the next start.
            if (event.won) {
                // Only the saved number moves on; `level` keeps the number of the level just won.
                // AdvanceLevel can therefore work out the same next number later without skipping
                // one.
                savedLevel_.Write(engine(), NextLevelNumber());
            }
            break;
        default:
            break;
    }
}

void LevelManager::OnFirstFrame() {
    // The saved number replaces the authored `level` and has to be read before SpawnLevel builds
    // from it.
    level = savedLevel_.Read(engine());
    SpawnLevel();
}

int LevelManager::NextLevelNumber() const {
    // Clamping before adding keeps the result between 1 and kMostLevel and rules out overflow: -3
    // gives 1, 4 gives 5, and kMostLevel gives itself again.
    return std::clamp(level, 0, kMostLevel - 1) + 1;
}

void LevelManager::AdvanceLevel() {
    level = NextLevelNumber();
    // The win saved it already, unless the level was left another way.
    if (engine().store->GetInt(savedLevel_.key()) != level) {
        savedLevel_.Write(engine(), level);
    }
}

void LevelManager::CheckAuthored(AuthoredCheck& check) const {
    LevelContentCheck(*this).Run(check);
}

void LevelManager::ResetList(std::vector<Ref<SceneObject>>& list) {
    LevelSpawner::ResetList(scene(), list);
}

// Replaces the current level with the one numbered `level`, and does not advance the number
// itself. The order matters: play stops before anything is torn down, and the shop is reopened
// before ResetButtons refreshes it.
void LevelManager::SpawnLevel() {
    // 1-2: shop buttons usable again; nothing plays until tap to play.
    shop_.Reopen();
    if (GameManager* game = scene().TheOne<GameManager>()) {
        game->isGameRunning = false;
    }
    // 3-7: the previous level torn down, the next built.
    spawner_.TearDown(scene());
    spawner_.Build(scene(), level);
    // 8-13: labels, shop and panels.
    WriteMoney();
    ResetButtons();
    // Sent last, so a listener finds the new level built and the labels already written.
    GameEvents::Send(engine(), {.kind = GameEvent::Kind::LevelSpawned, .level = level});
}

void LevelManager::WriteMoney() {
    wallet_.Show(engine());
}

// Pays the player one reward and shows a coin for it. Coins come from `moneyList`, where an
// inactive one is free to use. The reward is paid even when no coin can be shown.
void LevelManager::CallMoney() {
    int showing = 0;
    for (const Ref<SceneObject>& coin : moneyList) {
        if (coin && coin->activeFlag()) {
            ++showing;
        }
    }
    // The count is taken before the new coin, so with five showing a sixth still appears, and with
    // six none is added.
    if (showing <= kMostCoinsShowing) {
        for (const Ref<SceneObject>& entry : moneyList) {
            SceneObject* coin = entry.Get();
            if (!coin || coin->activeFlag()) {
                continue;
            }
            PlayerDisplay* player = _player.Get();
            if (SceneObject* point = player ? player->myMoneyText.Get() : nullptr) {
                // Placed before it is activated, so it does not appear at its old spot. Without a
                // player or a money text it shows where it last was.
                coin->transform.SetPosition(point->transform.position());
            }
            coin->SetActiveFlag(true);
            break;
        }
    }
    const PlayerDisplay* player = _player.Get();
    // The event's position is 1.6 above the player's own, or the world origin when there is no
    // player.
    const glm::vec3 where =
        player ? player->transform().position() + glm::vec3(0.0f, 1.6f, 0.0f) : glm::vec3(0.0f);
    // Told before the balance changes, so the coin counter counts the coins
    // in as they land.
    GameEvents::Send(engine(),
                     {.kind = GameEvent::Kind::CoinsEarned, .where = where, .coins = kReward});
    wallet_.Add(engine(), kReward);
}

void LevelManager::DecreaseMoney(int price) {
    // Widened before the sign is turned, since negating the smallest int would overflow.
    wallet_.Add(engine(), -static_cast<long long>(price));
}

void LevelManager::ResetButtons() {
    shop_.Refresh();
}

void LevelManager::PlayCollect() {
    const PlayerDisplay* player = _player.Get();
    // Counts the occupied slots itself, because a direct call has no event to bring the carried
    // number. Without a player the count is 0.
    sounds_.PlayCollect(player ? CarriedStack::OccupiedCount(player->myCollectPos) : 0);
}

void LevelManager::PlayDrop() {
    sounds_.PlayDrop();
}

}  // namespace stackyard

/*
 * On its first frame the object enters the level's list, has its collider switched on, rises one
 * unit and starts a routine that grows it from nothing and bobs it up and down. The lift comes
 * before the routine starts, because the bob takes its heights from wherever the object then
 * stands.
 */
#include "game/carriers/ExchangeDisplay.h"

#include "game/carriers/EnemyDisplay.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/materials/LevelRegistry.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {
constexpr float kLift = 1.0f;
constexpr float kGrowSeconds = 0.2f;
constexpr float kBob = 0.5f;
constexpr float kHalfBobSeconds = 1.0f;
}  // namespace

void ExchangeDisplay::Describe(Describer<ExchangeDisplay>& d) {
    d.Field("myIndex", &ExchangeDisplay::myIndex)
        .Field("_propDisplay", &ExchangeDisplay::_propDisplay)
        .Field("startScale", &ExchangeDisplay::startScale)
        .Field("_player", &ExchangeDisplay::_player)
        .Field("_enemy", &ExchangeDisplay::_enemy)
        .Field("_collider", &ExchangeDisplay::_collider);
}

void ExchangeDisplay::OnCreate() {
    _collider = FindComponent<Collider>();
}

void ExchangeDisplay::OnFirstFrame() {
    if (LevelRegistry* levels = LevelRegistry::Of(engine())) {
        levels->levelList.emplace_back(sceneObject());
    }
    if (Collider* collider = _collider.Get()) {
        collider->SetEnabled(true);
    }
    transform().SetPosition(transform().position() + glm::vec3(0.0f, kLift, 0.0f));
    StartRoutine(Movement());
}

Routine ExchangeDisplay::Movement() {
    SceneObject& self = sceneObject();
    Transform& placement = self.transform;
    placement.SetLocalScale(glm::vec3(0.0f));
    co_await NextPhysicsStep{};
    placement.SetWorldEuler(glm::vec3(0.0f));
    SceneTweens& tweens = engine().tweens;
    while (self.activeInTree()) {
        // True on the first pass, since the scale was just zeroed. The growth is not awaited, so
        // the first rise runs alongside it.
        if (placement.localScale().x == 0.0f) {
            tweens.LocalScale(self, startScale, kGrowSeconds);
        }
        // Measured in the parent's space: a world height written into the local
        // one would climb by twice the parent's offset every cycle.
        co_await tweens.LocalHeight(self, placement.localPosition().y + kBob, kHalfBobSeconds);
        // The height is read afresh after the rise: from 2 the object climbs to 2.5, then returns
        // to 2. Activity is checked once per full cycle.
        co_await tweens.LocalHeight(self, placement.localPosition().y - kBob, kHalfBobSeconds);
    }
}

}  // namespace stackyard

#include "game/materials/PropDisplay.h"

#include "game/materials/LevelRegistry.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {
constexpr float kPopInSeconds = 0.5f;
constexpr float kTakeStepSeconds = 0.1f;
constexpr float kTakeSwell = 1.2f;
}  // namespace

void PropDisplay::OnCreate() {
    propType = FindComponent<PropTyper>();
}

void PropDisplay::OnActivate() {
    // Ends whatever pop-in is still running: a reused prop starts again from
    // nothing. Killed rather than paused, because paused tweens are never freed
    // and every placement would leave one behind; no take is running here (a
    // take ends by deactivating), so nothing waits on them.
    SceneObject& self = sceneObject();
    engine().tweens.Kill(self);
    self.transform.SetLocalScale(glm::vec3(0.0f));
    engine().tweens.LocalScale(self, startScale, kPopInSeconds);
}

void PropDisplay::OnFirstFrame() {
    if (actived) {
        return;
    }
    if (LevelRegistry* levels = LevelRegistry::Of(engine())) {
        levels->propList.emplace_back(sceneObject());
    }
    actived = true;
}

Routine PropDisplay::Collected(Ref<Collector> carrier) {
    // A second carrier touching the prop mid-take gets nothing.
    if (collected) {
        co_return;
    }
    const PropTyper* typing = propType.Get();
    myMaterial = typing ? typing->myMaterial : nullptr;
    collected = true;
    SceneObject& self = sceneObject();
    SceneTweens& tweens = engine().tweens;
    co_await tweens.LocalScale(self, self.transform.localScale() * kTakeSwell, kTakeStepSeconds);
    co_await tweens.LocalScale(self, glm::vec3(0.0f), kTakeStepSeconds);

    const MorphRenderer* mesh = myPaintMesh.Get();
    const Color colour = mesh ? mesh->color() : Color::White();
    if (Collector* taker = carrier.Get()) {
        taker->CollectEffect(myMaterial, propType, paint, colour);
        taker->TookProp(self);
    }
    // Back to the pool; the empty slot is what the zone's refill looks for.
    collected = false;
    self.SetParent(nullptr);
    self.SetActiveFlag(false);
}

}  // namespace stackyard

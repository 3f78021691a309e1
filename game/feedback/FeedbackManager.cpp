/*
 * Turns game events into sound, haptics, particles and motion. OnGameEvent picks the reaction by
 * kind and ignores kinds it has no case for; a pick-up or delivery without a carrier is dropped.
 * The helpers check their targets first, so an unset emitter or sound, or a camera without a
 * punch, leaves out that effect alone. Clicks arrive from the UI system while the component is
 * active, and countdown beeps by direct call.
 */
#include "game/feedback/FeedbackManager.h"

#include <algorithm>
#include <cmath>

#include "game/carriers/PlayerDisplay.h"
#include "game/feedback/CameraPunch.h"
#include "game/feedback/SquashStretch.h"
#include "game/flow/LevelManager.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {

void BurstAt(const Ref<ParticleEmitter>& emitter, glm::vec3 where) {
    if (ParticleEmitter* effect = emitter.Get()) {
        effect->BurstAt(where, effect->burstCount);
    }
}

void Squash(SceneObject& carrier, float amount) {
    if (SquashStretch* look = carrier.FindInTree<SquashStretch>()) {
        look->Kick(amount);
    }
}

}  // namespace

void FeedbackManager::OnCreate() {
    if (!scene().ClaimTheOne(*this)) {
        scene().Destroy(sceneObject());
    } else {
        // Only the manager that won the claim listens; a second one would double every sound and
        // pulse.
        GameEvents::Of(engine()).Listen(*this);
    }
}

void FeedbackManager::OnGameEvent(const GameEvent& event) {
    using Kind = GameEvent::Kind;
    switch (event.kind) {
        case Kind::PickedUp:
            if (event.carrier) {
                PickedUp(*event.carrier, event.where, event.byPlayer);
            }
            break;
        case Kind::PieceDelivered:
            if (event.carrier) {
                Delivered(*event.carrier, event.where, event.byPlayer);
            }
            break;
        case Kind::CoinsEarned:
            // The amount in `coins` is not read: any payout gives the same sound and puff.
            MisfitPaid(event.where);
            break;
        case Kind::LevelDecided:
            if (event.won) {
                Won();
            } else {
                Lost();
            }
            break;
        default:
            break;
    }
}

void FeedbackManager::OnActivate() {
    // An id of 0 means not registered, so activating again while registered adds no second
    // listener. The callback holds `this`, which is why OnDeactivate has to remove it.
    if (auto* ui = engine().FindSystem<UiSystem>(); ui && clickListener_ == 0) {
        clickListener_ = ui->AddClickListener([this](const Button&) { Click(); });
    }
}

void FeedbackManager::OnDeactivate() {
    if (auto* ui = engine().FindSystem<UiSystem>(); ui && clickListener_ != 0) {
        ui->RemoveClickListener(clickListener_);
    }
    // Reset even when the UI system is already gone, so the next activation can register afresh.
    clickListener_ = 0;
}

void FeedbackManager::PlaySound(const AssetRef<SoundClip>& clip) {
    if (SoundPlayer* speaker = source.Get(); speaker && clip) {
        speaker->PlayOverlapping(clip);
    }
}

void FeedbackManager::PunchCamera() {
    if (Camera* camera = Camera::Primary(scene())) {
        if (CameraPunch* punch = camera->FindComponent<CameraPunch>()) {
            punch->Punch();
        }
    }
}

void FeedbackManager::ActOut(bool playerWon) {
    const LevelManager* levels = scene().TheOne<LevelManager>();
    if (!levels) {
        return;
    }
    for (const Ref<SceneObject>& entry : levels->personList) {
        SceneObject* carrier = entry.Get();
        if (!carrier) {
            continue;
        }
        const bool isPlayer = carrier->FindInTree<PlayerDisplay>() != nullptr;
        for (ModelRenderer* look : carrier->FindAllInTree<ModelRenderer>()) {
            // The win clip goes to whoever came out ahead. On a loss playerWon is false: the
            // player (true) differs and gets failClip, a rival (false) matches and gets winClip. A
            // non-empty clip also makes CarryPose ease the arms down on a renderer it drives.
            look->clip = isPlayer == playerWon ? winClip : failClip;
        }
    }
}

void FeedbackManager::PickedUp(SceneObject& carrier, glm::vec3 where, bool byPlayer) {
    BurstAt(pickUpPop, where);
    Squash(carrier, pickUpSquash);
    // Rivals' pick-ups still burst and squash, but only the player's own reach the device as a
    // pulse.
    if (byPlayer) {
        engine().haptics->LightImpact();
    }
}

void FeedbackManager::Delivered(SceneObject& carrier, glm::vec3 where, bool byPlayer) {
    BurstAt(deliverySparkles, where);
    Squash(carrier, deliverySquash);
    if (byPlayer) {
        engine().haptics->MediumImpact();
    }
}

void FeedbackManager::MisfitPaid(glm::vec3 where) {
    PlaySound(coinSound);
    BurstAt(misfitPuff, where);
}

void FeedbackManager::Won() {
    PlaySound(winSound);
    engine().haptics->HeavyImpact();
    PunchCamera();
    ActOut(true);
    const LevelManager* levels = scene().TheOne<LevelManager>();
    // With no level manager or no player the coins are left out; the sound, pulse, punch and
    // acting above have already run.
    if (const PlayerDisplay* player = levels ? levels->_player.Get() : nullptr) {
        const glm::vec3 at = player->transform().position();
        BurstAt(winCoins, at + glm::vec3(0.0f, 1.0f, 0.0f));
    }
}

void FeedbackManager::Lost() {
    PlaySound(failSound);
    engine().haptics->HeavyImpact();
    PunchCamera();
    ActOut(false);
}

void FeedbackManager::CountdownBeep(bool last) {
    PlaySound(last ? goSound : countdownSound);
}

void FeedbackManager::Click() {
    PlaySound(clickSound);
}

}  // namespace stackyard

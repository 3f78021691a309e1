#pragma once

#include <glm/glm.hpp>

#include "game/events/GameEvents.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/UiSystem.h"

namespace stackyard {

// What the player hears, sees and feels besides the collect and drop sounds:
// coins for a misfit, a fanfare or a slump at the end, a tick for every button,
// the countdown's beeps; haptic pulses (light on a pick-up, medium on a
// delivery, heavy on a win or a fail); particle bursts (a pop on a pick-up,
// sparkles on a delivered piece, a puff when a misfit turns into coins,
// a burst of coins on a win; the player's own confetti shows then too) from
// emitters in the scene; a squash of the
// carrier's look on a pick-up and a delivery; a camera punch when a house is
// finished; a win dance or a slump for every carrier at the end. It hears what
// happened through the game events; with no manager in the scene the game is simply quieter.
class FeedbackManager : public Component, public GameEventListener {
    STACKYARD_COMPONENT(FeedbackManager)
public:
    Ref<SoundPlayer> source;
    AssetRef<SoundClip> coinSound;
    AssetRef<SoundClip> winSound;
    AssetRef<SoundClip> failSound;
    AssetRef<SoundClip> clickSound;
    AssetRef<SoundClip> countdownSound;
    AssetRef<SoundClip> goSound;
    Ref<ParticleEmitter> pickUpPop;
    Ref<ParticleEmitter> deliverySparkles;
    Ref<ParticleEmitter> misfitPuff;
    Ref<ParticleEmitter> winCoins;
    float pickUpSquash = 0.16f;
    float deliverySquash = 0.22f;
    std::string winClip = "Dance";
    std::string failClip = "Slump";

    // `carrier` is the player's or an opponent's object; `where` the world point.
    void PickedUp(SceneObject& carrier, glm::vec3 where, bool byPlayer);
    void Delivered(SceneObject& carrier, glm::vec3 where, bool byPlayer);
    void MisfitPaid(glm::vec3 where);
    void Won();
    void Lost();
    void CountdownBeep(bool last);
    void Click();

    void OnCreate() override;
    void OnGameEvent(const GameEvent& event) override;
    void OnActivate() override;
    void OnDeactivate() override;

    static void Describe(Describer<FeedbackManager>& d) {
        d.Field("source", &FeedbackManager::source)
            .Required("a sound player to play through")
            .Field("coinSound", &FeedbackManager::coinSound)
            .Field("winSound", &FeedbackManager::winSound)
            .Field("failSound", &FeedbackManager::failSound)
            .Field("clickSound", &FeedbackManager::clickSound)
            .Field("countdownSound", &FeedbackManager::countdownSound)
            .Field("goSound", &FeedbackManager::goSound)
            .Field("pickUpPop", &FeedbackManager::pickUpPop)
            .Field("deliverySparkles", &FeedbackManager::deliverySparkles)
            .Field("misfitPuff", &FeedbackManager::misfitPuff)
            .Field("winCoins", &FeedbackManager::winCoins)
            .Field("pickUpSquash", &FeedbackManager::pickUpSquash)
            .Field("deliverySquash", &FeedbackManager::deliverySquash)
            .Field("winClip", &FeedbackManager::winClip)
            .Field("failClip", &FeedbackManager::failClip)
            .Operation("Click", &FeedbackManager::Click);
    }

private:
    void PlaySound(const AssetRef<SoundClip>& clip);
    void PunchCamera();
    // The player acts out the outcome; the rivals the opposite.
    void ActOut(bool playerWon);
    UiSystem::ClickListenerId clickListener_ = 0;
};

}  // namespace stackyard

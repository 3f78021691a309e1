#pragma once

#include "game/events/GameEvents.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/routines/Routine.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/Text.h"

namespace stackyard {

// What the finish panel tells: the level's name, "Level N complete" or
// "Level failed" popping in, the coins this level earned counted up (after
// `countDelay`, a `tickSound` a step and a `chimeSound` to close; a win that
// earned none says the build was perfect instead), and on a win the
// next level's name, on a loss why, in one line: the pieces the player wasted
// when they alone would have finished the house ("7 pieces wasted"), else how
// far the player was when the winner finished ("Rosa finished with you at
// 11/19"). Sits beside the CanvasManager (so it sees every frame); the canvas
// calls Show when it opens the finish panel.
class FinishReport : public Component, public GameEventListener {
    STACKYARD_COMPONENT(FinishReport)
public:
    Ref<Text> headline;
    Ref<Text> coins;
    Ref<Text> detail;
    Ref<Text> levelName;
    float countSeconds = 1.0f;
    float countDelay = 0.45f;
    Ref<SoundPlayer> source;
    AssetRef<SoundClip> tickSound;
    AssetRef<SoundClip> chimeSound;

    void Show(bool won);
    // Pieces of the player's load used up on its house this level.
    int wasted() const { return wasted_; }

    void OnCreate() override;
    // Keeps the balance as it was when the level started (after the shop),
    // for the coins earned, and counts the pieces wasted.
    void OnGameEvent(const GameEvent& event) override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<FinishReport>& d) {
        d.Field("headline", &FinishReport::headline)
            .Field("coins", &FinishReport::coins)
            .Field("detail", &FinishReport::detail)
            .Field("levelName", &FinishReport::levelName)
            .Field("countSeconds", &FinishReport::countSeconds)
            .Field("countDelay", &FinishReport::countDelay)
            .Field("source", &FinishReport::source)
            .Field("tickSound", &FinishReport::tickSound)
            .Field("chimeSound", &FinishReport::chimeSound);
    }

private:
    Routine CountUp(int earned);
    void Play(const AssetRef<SoundClip>& clip);
    std::string WhyLost() const;
    int startMoney_ = 0;
    int wasted_ = 0;
};

}  // namespace stackyard

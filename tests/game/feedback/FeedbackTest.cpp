/*
 * Plays through pick-ups, outcomes, misfits, clicks and the countdown, and checks the sounds,
 * motor pulses and particles each one sets off. The world authors its feedback objects on the
 * templates, starts the game and runs one frame; after that the tests drive the live player, game
 * and canvas. Sounds are read from the recording audio backend, whose request list keeps growing,
 * so a test either notes its length beforehand or calls Played to skip what came earlier.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "game/carriers/CarriedStack.h"
#include "game/feedback/FeedbackManager.h"
#include "game/feedback/SquashStretch.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSounds.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/ui/UiSystem.h"
#include "tests/game/GameWorld.h"

namespace stackyard {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using testing::GameWorld;

// The game world with a feedback manager, a UI system and a player with four
// free stack slots.
class FeedbackWorld {
public:
    FeedbackWorld() {
        w.engine.AddSystem<UiSystem>(w.engine);
        SceneObject& feedbackObject = w.sceneTemplate.root().AddChild("Feedback");
        auto& speaker = feedbackObject.AttachComponent<SoundPlayer>();
        auto& feedback = feedbackObject.AttachComponent<FeedbackManager>();
        feedback.source = speaker;
        feedback.coinSound = w.Clip("coins");
        feedback.winSound = w.Clip("win");
        feedback.failSound = w.Clip("fail");
        feedback.clickSound = w.Clip("click");
        feedback.countdownSound = w.Clip("beep");
        feedback.goSound = w.Clip("go");
        // Each entry pairs a child's name with a pointer to the manager's field for it, so one
        // loop body builds and wires the four emitters. A burst is five particles, which lets the
        // tests count bursts: four pick-ups leave twenty.
        for (auto [name, field] : {std::pair{"Pop", &FeedbackManager::pickUpPop},
                                   std::pair{"Sparkles", &FeedbackManager::deliverySparkles},
                                   std::pair{"Puff", &FeedbackManager::misfitPuff},
                                   std::pair{"Coins", &FeedbackManager::winCoins}}) {
            auto& effect = feedbackObject.AddChild(name).AttachComponent<ParticleEmitter>();
            effect.burstCount = 5;
            feedback.*field = effect;
        }
        SceneObject& body = w.playerTemplate.root();
        body.AddChild("Look").AttachComponent<SquashStretch>();
        auto& player = *body.FindComponent<PlayerDisplay>();
        for (int i = 0; i < 4; ++i) {
            SceneObject& slot = body.AddChild("Slot" + std::to_string(i));
            // An inactive slot is a free one. The slots stand at heights 0.4, 0.6, 0.8 and 1.0,
            // and a fifth pick-up has nowhere to go.
            slot.SetActiveFlag(false);
            slot.transform.SetLocalPosition({0.0f, 0.4f + 0.2f * static_cast<float>(i), 0.0f});
            slot.AttachComponent<ShapeRenderer>();
            slot.AttachComponent<PropTyper>();
            player.myCollectPos.emplace_back(slot);
        }
        w.Start();
        w.engine.RunFrame();
    }

    // The clip names played since the last call, in order.
    std::vector<std::string> Played() {
        auto& requests = w.engine.FindSystem<AudioSystem>()->recording()->requests;
        std::vector<std::string> names;
        // Starts where the last call stopped, so calling this and dropping the result discards the
        // sounds of the setup.
        for (size_t k = seen_; k < requests.size(); ++k) {
            names.push_back(requests[k].clip->name);
        }
        seen_ = requests.size();
        return names;
    }
    size_t Motes(const Ref<ParticleEmitter>& emitter) { return emitter->particles().size(); }
    PropTyper& Prop() {
        SceneObject& object = w.engine.scene.CreateObject("Prop");
        object.transform.SetPosition({3, 0.2f, 4});
        object.SetActiveFlag(false);
        return object.AttachComponent<PropTyper>();
    }

    GameWorld w;

private:
    size_t seen_ = 0;
};

TEST(FeedbackTest, EachPickUpSoundsASemitoneHigherAndTicksTheMotor) {
    FeedbackWorld f;
    Haptics& haptics = *f.w.engine.haptics;
    auto& requests = f.w.engine.FindSystem<AudioSystem>()->recording()->requests;
    // Starting the world may already have played something, so the pick-ups are counted from here.
    const size_t before = requests.size();
    for (int k = 0; k < 4; ++k) {
        f.w.Player()->CollectEffect(std::make_shared<Material>(), f.Prop(), false, Color::White());
    }
    // A fifth finds no free slot: no sound, no pulse.
    f.w.Player()->CollectEffect(std::make_shared<Material>(), f.Prop(), false, Color::White());
    ASSERT_EQ(requests.size(), before + 4);
    // A semitone is a factor of 2^(1/12), about 1.0595. The first pick-up plays at 1.0 and the
    // fourth, with k = 3, at about 1.189.
    const float semitone = std::pow(2.0f, 1.0f / 12.0f);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(requests[before + k].clip->name, "collect");
        EXPECT_THAT(requests[before + k].pitch,
                    FloatNear(std::pow(semitone, static_cast<float>(k)), 1e-5f));
    }
    EXPECT_EQ(haptics.lightImpacts, 4);
    EXPECT_EQ(haptics.mediumImpacts, 0);
    EXPECT_EQ(haptics.heavyImpacts, 0);
    // Each pick-up popped at the prop and squashed the player's look.
    FeedbackManager& feedback = *f.w.engine.scene.TheOne<FeedbackManager>();
    ASSERT_EQ(f.Motes(feedback.pickUpPop), 20u);
    EXPECT_EQ(feedback.pickUpPop->particles()[0].position, glm::vec3(3, 0.2f, 4));
    // No frame has run since the last pick-up, so the squash has had no time to settle.
    EXPECT_FALSE(f.w.Player()->FindInTree<SquashStretch>()->settled());
}

TEST(FeedbackTest, PickUpPitchRisesToAnOctaveAndNoFurther) {
    // The count is held between 0 and 12 semitones: -3 gives the plain pitch, and 30 gives 2.0
    // where the bare formula would give about 5.66.
    EXPECT_FLOAT_EQ(LevelSounds::PickUpPitch(0), 1.0f);
    EXPECT_FLOAT_EQ(LevelSounds::PickUpPitch(-3), 1.0f);
    EXPECT_FLOAT_EQ(LevelSounds::PickUpPitch(12), 2.0f);
    EXPECT_FLOAT_EQ(LevelSounds::PickUpPitch(30), 2.0f);
}

TEST(FeedbackTest, OutcomesSoundOnceWithAHeavyPulse) {
    struct Case {
        bool win;
        const char* sound;
    };
    for (const Case& c : {Case{true, "win"}, Case{false, "fail"}}) {
        SCOPED_TRACE(c.sound);
        // A fresh world for each case, since a decided game ignores a second outcome and the pulse
        // count would carry over.
        FeedbackWorld f;
        f.w.game->StartGame();
        f.Played();
        c.win ? f.w.game->LevelComplete() : f.w.game->LevelFail();
        c.win ? f.w.game->LevelComplete() : f.w.game->LevelFail();  // decided already: nothing
        EXPECT_THAT(f.Played(), ElementsAre(c.sound));
        EXPECT_EQ(f.w.engine.haptics->heavyImpacts, 1);
        EXPECT_EQ(f.Motes(f.w.engine.scene.TheOne<FeedbackManager>()->winCoins), c.win ? 5u : 0u);
    }
}

TEST(FeedbackTest, MisfitCoinsAndButtonClicksHaveTheirSounds) {
    FeedbackWorld f;
    f.Played();
    f.w.levels->CallMoney();
    EXPECT_THAT(f.Played(), ElementsAre("coins"));
    EXPECT_EQ(f.Motes(f.w.engine.scene.TheOne<FeedbackManager>()->misfitPuff), 5u);
    // Any button, authored or not: the shop button has no binding of its own here.
    f.w.Shop(0).FindComponent<Button>()->interactable = true;
    f.w.levels->myMoney = 1000;
    ASSERT_TRUE(f.w.Shop(0).FindComponent<Button>()->Click());
    EXPECT_THAT(f.Played(), ElementsAre("click"));
    // Once the manager is gone, clicks are silent again.
    f.w.engine.scene.Destroy(f.w.engine.scene.TheOne<FeedbackManager>()->sceneObject());
    // Destruction takes effect with the frame, so it has to run before the next click.
    f.w.engine.RunFrame();
    f.w.canvas->nextLevelButton->AttachComponent<Button>();
    f.w.canvas->nextLevelButton->SetActiveFlag(true);
    f.w.canvas->nextLevelButton->FindComponent<Button>()->Click();
    EXPECT_THAT(f.Played(), ::testing::IsEmpty());
}

// The countdown beeps as each number shows and sounds the go note with GO,
// the moment play starts.
TEST(FeedbackTest, TheCountdownBeepsOnThreeTwoOneAndSoundsGoWithTheStart) {
    FeedbackWorld f;
    SceneObject& label = f.w.canvas->sceneObject().AddChild("Countdown");
    label.SetActiveFlag(false);
    f.w.canvas->countdownText = &label.AttachComponent<Text>();
    // At half a second a number, GO is due after 1.5 seconds, well within the 120 frames (two
    // seconds) watched below.
    f.w.canvas->countdownStepSeconds = 0.5f;
    f.Played();

    f.w.canvas->TapToPlayButtonClick();
    std::vector<std::string> heard;  // "label: clips" at each change of number
    std::string shown;
    for (int frame = 0; frame < 120; ++frame) {
        std::string clips;
        for (const std::string& clip : f.Played()) {
            clips += " " + clip;
        }
        // An entry is added when the label changes or a clip plays. A beep that came a frame later
        // than its number would make an entry of its own and break the expected list of four.
        if (f.w.canvas->countdownText->text != shown || !clips.empty()) {
            shown = f.w.canvas->countdownText->text;
            heard.push_back(shown + ":" + clips + (f.w.game->isGameRunning ? " running" : ""));
        }
        f.w.engine.RunFrame();
    }
    EXPECT_THAT(heard, ElementsAre("3: beep", "2: beep", "1: beep", "GO: go running"));
}

}  // namespace
}  // namespace stackyard

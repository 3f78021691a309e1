/*
 * Checks what the player sees once a level is decided: the camera framing the finished house, the
 * finish panel held back meanwhile, and the confetti of a win. The framing is tested on its own
 * with plain boxes, then as a camera flight in a race that is lost. Results are judged in screen
 * pixels, by projecting box corners or reading the laid-out boxes of the confetti pieces. Waits
 * are derived from the components' own durations, so the tests follow when those are tuned.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/feedback/CameraPunch.h"
#include "game/feedback/ScreenConfetti.h"
#include "game/generic/SmoothFollow.h"
#include "game/ui/FinishShowcase.h"
#include "game/view/GameView.h"
#include "platform/render/Camera.h"
#include "tests/game/GameWorld.h"
#include "tests/game/race/RaceWorld.h"
#include "tests/game/ui/HudWorld.h"
#include "tests/platform/scene/FieldAccess.h"

namespace stackyard {
namespace {

using testing::GameWorld;
using testing::HudWorld;
using testing::RaceWorld;

// The corners of a box, as the camera sees them on a screen of `screen` pixels.
std::vector<glm::vec3> SeenCorners(const Camera& camera, glm::vec3 low, glm::vec3 high,
                                   glm::vec2 screen) {
    std::vector<glm::vec3> seen;
    for (int k = 0; k < 8; ++k) {
        // The three bits of k choose low or high for x, y and z. For k = 5 (binary 101) the corner
        // is high.x, low.y, high.z.
        const glm::vec3 corner{k & 1 ? high.x : low.x, k & 2 ? high.y : low.y,
                               k & 4 ? high.z : low.z};
        seen.push_back(camera.WorldToScreenPoint(corner, screen));
    }
    return seen;
}

// Whatever the phone's shape and the way the camera faced, the whole house is
// on screen, big, with its middle where the showcase puts it.
TEST(FinishShowcaseTest, FramesTheWholeHouseOnEveryScreenShape) {
    const glm::vec2 screens[] = {{540, 960}, {390, 844}, {1080, 2400}, {1536, 2048}, {960, 540}};
    const struct {
        glm::vec3 low, high;
    } houses[] = {{{-1.5f, 0.0f, 1.0f}, {1.5f, 2.6f, 4.0f}},    // a hut
                  {{4.0f, 3.0f, 20.0f}, {9.0f, 9.5f, 26.0f}}};  // a tall house up a deck
    Engine engine;
    SceneObject& eye = engine.scene.CreateObject("Camera");
    Camera& camera = eye.AttachComponent<Camera>();
    camera.fieldOfView = 60.0f;
    FinishShowcase& showcase =
        engine.scene.CreateObject("Showcase").AttachComponent<FinishShowcase>();
    for (const glm::vec2 screen : screens) {
        for (const auto& house : houses) {
            for (const float yaw : {0.0f, 25.0f, -140.0f}) {
                SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y) + " yaw " +
                             std::to_string(yaw));
                // Framing is given the lens and the aspect as numbers and returns a pose, which is
                // then put on the camera. The field of view and screen passed here must be the
                // ones used for projecting, or the pixel checks would measure a different picture.
                const FinishShowcase::View view = showcase.Framing(
                    house.low, house.high, yaw, camera.fieldOfView, screen.x / screen.y);
                eye.transform.SetPosition(view.position);
                eye.transform.SetRotation(view.rotation);
                // The bounds start inside out, so the first corner sets both of them.
                glm::vec2 least(1e9f);
                glm::vec2 most(-1e9f);
                for (const glm::vec3& corner : SeenCorners(camera, house.low, house.high, screen)) {
                    // A corner behind the camera would still project to some x and y, which would
                    // make the pixel bounds meaningless, so the test stops here.
                    ASSERT_GT(corner.z, 0.0f) << "in front of the camera";
                    least = glm::min(least, glm::vec2(corner));
                    most = glm::max(most, glm::vec2(corner));
                }
                EXPECT_GE(least.x, 0.0f);
                EXPECT_GE(least.y, 0.0f);
                EXPECT_LE(most.x, screen.x);
                EXPECT_LE(most.y, screen.y);
                const glm::vec3 middle =
                    camera.WorldToScreenPoint((house.low + house.high) * 0.5f, screen);
                // houseHeight is a fraction of the screen's height. On a screen 960 pixels high
                // the tolerance of 0.02 is about 19 pixels.
                EXPECT_NEAR(middle.y / screen.y, showcase.houseHeight, 0.02f);
                const float narrow = std::min(screen.x, screen.y);
                // The larger span counts, because either the width or the height may be what
                // limits the fit. On 390x844 it has to exceed 156 pixels.
                EXPECT_GT(std::max(most.x - least.x, most.y - least.y), 0.4f * narrow)
                    << "pushed in, not a dot";
            }
        }
    }
}

// The finish panel waits while the house is shown (a phase of its own for a
// bot); a new level before the panel cancels it.
TEST(FinishShowcaseTest, ThePanelOpensOnlyAfterTheShowAndNotForALevelLeftMeanwhile) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        GameWorld w;
        w.Start();
        auto& showcase = w.canvas->sceneObject().AttachComponent<FinishShowcase>();
        const GameView view(w.engine);
        w.canvas->TapToPlayButtonClick();
        won ? w.game->LevelComplete() : w.game->LevelFail();
        const GameView::Phase outcome = won ? GameView::Phase::Complete : GameView::Phase::Failed;
        // Stops 0.1 seconds short of the delay; the 0.2 seconds run further down end 0.1 past it,
        // so the panel must open between the two.
        w.engine.RunSeconds(showcase.panelDelay - 0.1);
        EXPECT_FALSE(w.canvas->finishRect->activeFlag());
        EXPECT_TRUE(showcase.holding());
        EXPECT_EQ(view.phase(), GameView::Phase::Decided);
        w.engine.RunSeconds(0.2);
        EXPECT_TRUE(w.canvas->finishRect->activeFlag());
        EXPECT_EQ(w.canvas->nextLevelButton->activeFlag(), won);
        EXPECT_EQ(w.canvas->retryLevelButton->activeFlag(), !won);
        EXPECT_FALSE(showcase.holding());
        EXPECT_EQ(view.phase(), outcome);

        // Decided again and left for a new level within the show.
        w.canvas->finishRect->SetActiveFlag(false);
        w.canvas->TapToPlayButtonClick();
        won ? w.game->LevelComplete() : w.game->LevelFail();
        w.engine.RunSeconds(0.5);
        w.levels->SpawnLevel();
        // Longer than the whole delay, so a wait that had survived the new level would have run
        // out by now.
        w.engine.RunSeconds(showcase.panelDelay + 0.5);
        EXPECT_FALSE(w.canvas->finishRect->activeFlag());
        EXPECT_FALSE(showcase.holding());
        EXPECT_EQ(view.phase(), GameView::Phase::Menu);
    }
}

// On a loss the camera leaves the player for the rival's finished house,
// eases there and holds; the house stays standing the while.
TEST(FinishShowcaseTest, ALossFliesTheCameraToTheRivalsFinishedHouseAndHolds) {
    RaceWorld r({kBrick, kBrick, kWood});
    // The framing depends on the screen's shape, so this must match the size the corners are
    // projected with below.
    r.engine.input.SetScreenSize({390, 844});
    SceneObject& eye = r.engine.scene.CreateObject("Camera");
    eye.tag = "MainCamera";
    eye.transform.SetPosition({0, 13, -11});
    eye.transform.SetWorldEuler({52, 0, 0});
    Camera& camera = eye.AttachComponent<Camera>();
    camera.fieldOfView = 60.0f;
    SceneObject& runner = r.engine.scene.CreateObject("Runner");
    auto& follow = eye.AttachComponent<SmoothFollow>();
    SetField<Ref<SceneObject>>(follow, "target", runner);
    auto& punch = eye.AttachComponent<CameraPunch>();
    auto& showcase = r.levels->sceneObject().AttachComponent<FinishShowcase>();
    r.Play();
    r.engine.RunSeconds(0.3);  // the gate has put its pieces away; now they all stand
    for (const Ref<SceneObject>& piece : r.gate->pieceList) {
        piece->SetActiveFlag(true);
    }
    r.game->LevelFail();
    ASSERT_EQ(showcase.house(), r.gate);
    // The follow moves the camera and the punch changes its field of view, so either would disturb
    // the framing if it stayed on during the flight.
    EXPECT_FALSE(follow.enabled());
    EXPECT_FALSE(punch.enabled());

    r.engine.RunSeconds(showcase.moveSeconds * 0.5);
    const glm::vec3 halfway = eye.transform.position();
    // The small extra lets the move finish before its end point is noted.
    r.engine.RunSeconds(showcase.moveSeconds * 0.5 + 0.05);
    const glm::vec3 there = eye.transform.position();
    EXPECT_GT(glm::distance(halfway, glm::vec3(0, 13, -11)), 0.5f) << "on its way";
    EXPECT_GT(glm::distance(halfway, there), 0.1f) << "eased, not a jump";
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    ASSERT_TRUE(FinishShowcase::BoundsOf(*r.gate, low, high));
    for (const glm::vec3& corner : SeenCorners(camera, low, high, {390, 844})) {
        EXPECT_GT(corner.z, 0.0f);
        EXPECT_THAT(corner.x, ::testing::AllOf(::testing::Ge(0.0f), ::testing::Le(390.0f)));
        EXPECT_THAT(corner.y, ::testing::AllOf(::testing::Ge(0.0f), ::testing::Le(844.0f)));
    }
    runner.transform.SetPosition({5, 0, 5});  // the follow would chase this
    r.engine.RunSeconds(1.0);
    // Compared exactly: once there, the camera may not drift at all, even with the runner moved
    // away.
    EXPECT_EQ(eye.transform.position(), there) << "holds";
    EXPECT_TRUE(r.gate->sceneObject().activeInTree());
    for (const Ref<SceneObject>& piece : r.gate->pieceList) {
        EXPECT_TRUE(piece->activeInTree());
    }
    // A camera that outlives the level follows the next one again.
    GameEvents::Send(r.engine, {.kind = GameEvent::Kind::LevelSpawned});
    EXPECT_TRUE(follow.enabled());
    EXPECT_TRUE(punch.enabled());
}

// A screen canvas with a confetti layer of twelve pieces.
struct ConfettiWorld {
    ConfettiWorld() {
        h.Start();
        SceneObject& layer = h.Cover("Confetti");
        for (int k = 0; k < 12; ++k) {
            SceneObject& piece = h.Widget("Piece", &layer, {0, 0}, {18, 10});
            piece.AttachComponent<Image>();
            piece.SetActiveFlag(false);
            pieces.emplace_back(piece);
        }
        confetti = &layer.AttachComponent<ScreenConfetti>();
        confetti->pieces = pieces;
        h.w.engine.RunFrame();
        h.w.canvas->TapToPlayButtonClick();
    }
    // Declared first because the constructor body builds the layer and its pieces in this world's
    // scene; confetti points into it.
    HudWorld h;
    ScreenConfetti* confetti = nullptr;
    std::vector<Ref<SceneObject>> pieces;
};

// A win throws the confetti from both lower corners high over the picture,
// and every piece is put away again; a loss, or frames nobody sees, throw none.
TEST(ScreenConfettiTest, AWinThrowsItFromBothCornersOverTheScreenThenPutsItAway) {
    const struct {
        const char* name;
        bool won;
        bool drawn;
        bool thrown;
    } cases[] = {{"win", true, true, true},
                 {"loss", false, true, false},
                 {"win, never drawn", true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConfettiWorld f;
        // Set before the level is decided, since the confetti is thrown or withheld during that
        // call: flying() is read before another frame runs.
        f.h.w.engine.framesDrawn = c.drawn;
        c.won ? f.h.w.game->LevelComplete() : f.h.w.game->LevelFail();
        EXPECT_EQ(f.confetti->flying() > 0, c.thrown);
        float highest = 0.0f;
        int left = 0;
        int right = 0;
        for (int frame = 0; frame < 60; ++frame) {
            f.h.w.engine.RunFrame();
            for (const Ref<SceneObject>& piece : f.pieces) {
                const UiBox* box = piece->FindComponent<UiBox>();
                // A piece put away, or not yet laid out, has no place on the screen to measure.
                if (!piece->activeFlag() || !box->laidOut()) {
                    continue;
                }
                // The height is tracked through all sixty frames, but the sides are counted at
                // frame 30 alone, so a piece counts once. The dividing line at 270 is the middle
                // of a screen 540 wide.
                const glm::vec2 at = box->screenRect().center();
                highest = std::max(highest, at.y);
                (at.x < 270.0f ? left : right) += frame == 30 ? 1 : 0;
            }
        }
        if (c.thrown) {
            // With a height of 960 this asks some piece to climb above 432 pixels.
            EXPECT_GT(highest, 0.45f * 960.0f);
            EXPECT_GT(left, 0);
            EXPECT_GT(right, 0);
        }
        // The full flight time plus a margin, on top of the second already run.
        f.h.w.engine.RunSeconds(f.confetti->seconds + 0.5);
        EXPECT_EQ(f.confetti->flying(), 0);
        for (const Ref<SceneObject>& piece : f.pieces) {
            EXPECT_FALSE(piece->activeFlag());
        }
    }
}

}  // namespace
}  // namespace stackyard

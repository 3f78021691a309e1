/*
 * Plays the first material level and the first paint level from the opening tap to the win, driven
 * only by pointer input. PlayWorld prepares the templates, then Start loads a level, TapToPlay
 * begins the game, RunAhead puts the finger down and PlayUntilDecided lets frames pass until the
 * game ends. The calls have to come in that order. The tests then look at the events, the gate,
 * the screen and the player.
 */
#include <gmock/gmock.h>

#include "game/carriers/CarriedStack.h"
#include "game/materials/PropDisplay.h"
#include "game/materials/ZoneDisplay.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiSystem.h"
#include "tests/game/GameWorld.h"
#include "tests/game/LevelParts.h"

namespace stackyard {
namespace {

using testing::GameWorld;
using Event = MemoryAnalytics::Event;
using ::testing::ElementsAre;

constexpr int kBlue = 2;  // the paint level's colour index

// The first two levels as a person meets them: a floor, one supply zone of
// three slots straight ahead of the player's spawn point (x = -2), and the
// player's gate beyond it. Level 0 (template A) is a material level whose gate
// takes four bricks; level 1 (template B) a paint level whose gate has three
// pieces to paint blue. Physics, animation and the UI run as in the game; the
// tap-to-play button is a real button on the screen canvas.
class PlayWorld {
public:
    // Everything here goes into the templates before the world starts, so the levels, the player
    // and the scene are complete when they are brought to life.
    PlayWorld() {
        w.engine.AddSystem<PhysicsWorld>();
        w.engine.AddSystem<AnimatorSystem>();
        ui = &w.engine.AddSystem<UiSystem>(w.engine);
        SceneObject& scene = w.sceneTemplate.root();
        LevelManager& levels = *scene.FindInTree<LevelManager>(true);
        levels.wallOpenCount = 2.0f;  // each item is worth two steps
        // Three colours and three materials, so that index 2, the paint level's colour, is valid
        // in both lists.
        levels.houseColorList = {Color::White(), {1, 0, 0, 1}, {0, 0, 1, 1}};
        for (int i = 0; i < 3; ++i) {
            levels.houseMaterialList.push_back(std::make_shared<Material>());
        }
        SceneObject& camera = scene.AddChild("MainCamera");
        camera.tag = "MainCamera";
        // High up and behind the spawn, with no yaw and a pitch of 50 degrees. Because it faces
        // +z, a drag up the screen means a run along +z; turning the camera would send the player
        // elsewhere.
        camera.transform.SetLocalPosition({0, 12, -10});
        camera.transform.SetLocalEuler({50, 0, 0});
        camera.AttachComponent<Camera>();
        MakeTapToPlayButton(scene);

        SceneObject& player = w.playerTemplate.root();
        auto& runner = *player.FindComponent<PlayerDisplay>();
        testing::MakeWalker(player);
        testing::AddSlots(player, runner, 6);
        runner.paintFill = runner.myTank->AddChild("Fill").AttachComponent<MorphRenderer>();

        MakeProp(brickProp.root(), false);
        MakeProp(paintProp.root(), true);
        BuildLevel(w.levelA.root(), false);
        BuildLevel(w.levelB.root(), true);
    }

    // The level number has to be in the store before the world starts, since it decides which
    // level is loaded: 0 for the bricks, 1 for the paint.
    void Start(int level) {
        w.engine.store->SetInt("Level", level);
        w.Start();
    }

    // The finger's whole part: press and release on the button, then touch,
    // drag up the screen (ahead, seen from the camera) and hold.
    void TapToPlay() {
        // The point is taken from the button's place on the screen, so the tap still hits if the
        // layout changes. Press and release get a frame each; in one frame the button might not
        // see them as two steps.
        const UiBox& button = *w.canvas->tapToPlayButton->FindComponent<UiBox>();
        const glm::vec2 at = button.screenRect().center();
        w.engine.input.PressPointer(at);
        w.engine.RunFrame();
        w.engine.input.ReleasePointer(at);
        w.engine.RunFrame();
    }
    void RunAhead() {
        // The drag goes 5 to the right and 120 up, which is almost straight ahead. There is no
        // release, so the player keeps running through all the frames that follow.
        w.engine.input.PressPointer({120, 700});
        w.engine.RunFrame();
        w.engine.input.MovePointer({125, 820});
        w.engine.RunFrame();
    }
    // Frames until the level is decided, at most `seconds`.
    void PlayUntilDecided(double seconds) {
        // The limit is measured in game time. Running out of it is not reported here, so callers
        // have to check the outcome themselves. If the game has not been started by a tap, the
        // loop ends at once.
        const double end = w.engine.time.time + seconds;
        while (w.game->isGameRunning && w.engine.time.time < end) {
            w.engine.RunFrame();
        }
    }
    // Takes the first gate of the loaded level. Before Start() the list may hold none, and at()
    // would then throw.
    GateDisplay& Gate() { return *w.levels->gateList.at(0)->FindComponent<GateDisplay>(); }

    GameWorld w;
    UiSystem* ui = nullptr;
    Template brickProp{"props/brick"};
    Template paintProp{"props/paint"};

private:
    // The menu box fills the canvas and the button lies inside it, so the tap passes through real
    // layout and hit testing. The image gives the button something to draw.
    void MakeTapToPlayButton(SceneObject& scene) {
        auto& canvas = *scene.FindInTree<CanvasManager>(true);
        SceneObject& canvasObject = canvas.sceneObject();
        canvasObject.AttachComponent<UiBox>();
        canvasObject.AttachComponent<Canvas>();
        canvas.mainMenuRect->AttachComponent<UiBox>().Stretch();
        SceneObject& tap = *canvas.tapToPlayButton;
        auto& rect = tap.AttachComponent<UiBox>();
        rect.offset = {0, -600};
        rect.addedSize = {600, 200};
        tap.AttachComponent<Image>();
        // The handler is found by this name, so renaming the method on the canvas manager means
        // changing the string too.
        tap.AttachComponent<Button>().onPress.push_back({&canvas, "TapToPlayButtonClick"});
    }

    static void MakeProp(SceneObject& prop, bool paint) {
        prop.name = paint ? "PaintProp" : "BrickProp";
        prop.tag = "Collect";
        prop.AttachComponent<ShapeRenderer>();
        prop.AttachComponent<PropTyper>();
        auto& display = prop.AttachComponent<PropDisplay>();
        display.paint = paint;
        if (paint) {
            display.myPaintMesh = prop.AddChild("Paint").AttachComponent<MorphRenderer>();
        }
        prop.AttachComponent<BoxVolume>().SetTrigger(true);
    }

    // Zone, slots and gate lie on the line x = -2, the player's spawn line, so one straight run
    // meets them in turn and no steering is needed.
    void BuildLevel(SceneObject& level, bool paint) {
        testing::AddBlock(level, "Ground", {0, -0.5f, 10}, {30, 1, 40});
        SceneObject& zoneObject = level.AddChild("Zone");
        zoneObject.transform.SetLocalPosition({-2, 0, 3});
        auto& zone = zoneObject.AttachComponent<ZoneDisplay>();
        zone.brick = !paint;
        // The index and the brick flag are set to agree: a paint level has the flag off and the
        // paint index, a material level the flag on and the brick index.
        zone.myIndex = paint ? kPaint : kBrick;
        zone.colorIndex = kBlue;
        zone.myColorForPaint = {0, 0, 1, 1};
        zone.propPrefab = brickProp.root();
        zone.paintPropPrefab = paintProp.root();
        zone.spawnPropCount = 6;
        zone.arrow = zoneObject.AddChild("Arrow");
        SceneObject& slots = zoneObject.AddChild("Slots");
        for (int i = 0; i < 3; ++i) {
            // Seen from the level, the slots are at z = 3, 4.2 and 5.4, well before the gate at
            // 10, so the player has collected before it arrives.
            slots.AddChild("Slot").transform.SetLocalPosition({0, 0.5f, 1.2f * i});
        }
        zone.spawnPositions = slots;

        std::vector<testing::Piece> pieces;
        for (int i = 0; i < (paint ? 3 : 4); ++i) {
            // The pieces rise by 0.5, so four of them stand at 0, 0.5, 1 and 1.5. On the paint
            // level they are brick too; there the colour index is what counts.
            pieces.push_back({kBrick, 0.5f * i, kBlue});
        }
        GateDisplay& gate = testing::AddGate(level, pieces, paint);
        gate.sceneObject().transform.SetLocalPosition({-2, 0, 10});
    }
};

TEST(FirstLevelsTest, AScriptedFingerBuildsTheFirstMaterialLevelAndWins) {
    PlayWorld p;
    p.Start(0);
    EXPECT_EQ(p.w.canvas->fillAreaTypeText->text, "ROOF");
    p.TapToPlay();
    // Stops here if the tap missed the button, since the later checks would only fail for that
    // same reason.
    ASSERT_TRUE(p.w.game->isGameRunning);
    p.RunAhead();
    p.PlayUntilDecided(15.0);

    // ElementsAre wants exactly these events in this order, so an extra start or a lost level
    // would fail as well.
    EXPECT_THAT(p.w.Events(), ElementsAre(Event{ProgressionStatus::Start, "Start The Game"},
                                          Event{ProgressionStatus::Complete, "Complate The Game"}));
    GateDisplay& gate = p.Gate();
    // A built piece is both shown and made of the brick material; being shown alone would not tell
    // which kind was delivered.
    for (const auto& piece : gate.pieceList) {
        EXPECT_TRUE(piece->activeFlag());
        EXPECT_EQ(piece->FindComponent<Renderer>()->assetMaterial,
                  p.w.levels->materialList[kBrick]);
    }
    EXPECT_EQ(gate.myBrickText->text, "4/4");
    EXPECT_EQ(p.w.canvas->playerFillImage->fillFraction, 1.0f);
    EXPECT_EQ(p.w.canvas->finishInfoText->text, "Congratulations");
    EXPECT_TRUE(p.w.canvas->finishRect->activeFlag());
    EXPECT_EQ(p.w.engine.store->GetInt("Money"), 0);  // every brick fitted
    PlayerDisplay& player = *p.w.Player();
    EXPECT_TRUE(player.inside);
    // No brick is left on the player's back, so what was picked up has been handed over.
    EXPECT_EQ(CarriedStack::OccupiedCount(player.myCollectPos), 0);
    // The run stopped just inside the gate's volume (z 8 to 12, the capsule 0.4 across).
    p.w.engine.RunSeconds(1.0);
    // The first second lets the player come to rest, and the next one measures any drift. The
    // finger is still down, so this also shows that a held drag no longer moves the player once
    // the level is won.
    const glm::vec3 standing = player.transform().position();
    p.w.engine.RunSeconds(1.0);
    EXPECT_LT(glm::distance(player.transform().position(), standing), 1e-3f);
    // The bounds allow a stop from 7.6, where the capsule can first touch the volume, up to 9.
    EXPECT_GT(standing.z, 8.0f - 0.4f);
    EXPECT_LT(standing.z, 9.0f);
}

TEST(FirstLevelsTest, AScriptedFingerPaintsTheSecondLevelAndWins) {
    PlayWorld p;
    p.Start(1);
    EXPECT_EQ(p.w.canvas->fillAreaTypeText->text, "Paint");
    p.TapToPlay();
    p.RunAhead();
    p.PlayUntilDecided(15.0);

    EXPECT_THAT(p.w.Events(), ElementsAre(Event{ProgressionStatus::Start, "Start The Game"},
                                          Event{ProgressionStatus::Complete, "Complate The Game"}));
    EXPECT_THAT(p.w.engine.log.Lines(), ::testing::Contains("Start Paint"));
    GateDisplay& gate = p.Gate();
    // On this level the painted mark shows progress. The pieces of a paint gate are visible from
    // the start, so the active flag would prove nothing.
    for (const auto& piece : gate.pieceList) {
        EXPECT_TRUE(piece->FindComponent<PropTyper>()->painted);
    }
    EXPECT_EQ(gate.myBrickText->text, "3/3");
    EXPECT_EQ(p.w.canvas->playerFillImage->fillFraction, 1.0f);
    EXPECT_TRUE(p.w.canvas->finishRect->activeFlag());
    p.w.engine.RunSeconds(1.0);  // the paint tweens in
    // The mark is set before the colour has arrived, hence the second of waiting. The comparison
    // is exact, so the tween has to end on the blue of index 2 itself.
    EXPECT_EQ(gate.pieceList[0]->FindComponent<Renderer>()->color(), (Color{0, 0, 1, 1}));
}

}  // namespace
}  // namespace stackyard

#include <gmock/gmock.h>

#include "game/carriers/CarriedStack.h"
#include "game/materials/PropDisplay.h"
#include "game/materials/ZoneDisplay.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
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
    PlayWorld() {
        w.engine.AddSystem<PhysicsWorld>();
        w.engine.AddSystem<AnimatorSystem>();
        ui = &w.engine.AddSystem<UiSystem>(w.engine);
        GameObject& scene = w.sceneTemplate.root();
        LevelManager& levels = *scene.GetComponentInChildren<LevelManager>(true);
        levels.wallOpenCount = 2.0f;  // each item is worth two steps
        levels.houseColorList = {Color::White(), {1, 0, 0, 1}, {0, 0, 1, 1}};
        for (int i = 0; i < 3; ++i) {
            levels.houseMaterialList.push_back(std::make_shared<Material>());
        }
        GameObject& camera = scene.AddChild("MainCamera");
        camera.tag = "MainCamera";
        camera.transform.SetLocalPosition({0, 12, -10});
        camera.transform.SetLocalEulerAngles({50, 0, 0});
        camera.AddComponent<Camera>();
        MakeTapToPlayButton(scene);

        GameObject& player = w.playerTemplate.root();
        auto& runner = *player.GetComponent<PlayerDisplay>();
        testing::MakeWalker(player);
        testing::AddSlots(player, runner, 6);
        runner.paintFill = runner.myTank->AddChild("Fill").AddComponent<SkinnedMeshRenderer>();

        MakeProp(brickProp.root(), false);
        MakeProp(paintProp.root(), true);
        BuildLevel(w.levelA.root(), false);
        BuildLevel(w.levelB.root(), true);
    }

    void Start(int level) {
        w.engine.store->SetInt("Level", level);
        w.Start();
    }

    // The finger's whole part: press and release on the button, then touch,
    // drag up the screen (ahead, seen from the camera) and hold.
    void TapToPlay() {
        const RectTransform& button = *w.canvas->tapToPlayButton->GetComponent<RectTransform>();
        const glm::vec2 at = button.screenRect().center();
        w.engine.input.PressPointer(at);
        w.engine.RunFrame();
        w.engine.input.ReleasePointer(at);
        w.engine.RunFrame();
    }
    void RunAhead() {
        w.engine.input.PressPointer({120, 700});
        w.engine.RunFrame();
        w.engine.input.MovePointer({125, 820});
        w.engine.RunFrame();
    }
    // Frames until the level is decided, at most `seconds`.
    void PlayUntilDecided(double seconds) {
        const double end = w.engine.time.time + seconds;
        while (w.game->isGameRunning && w.engine.time.time < end) {
            w.engine.RunFrame();
        }
    }
    GateDisplay& Gate() { return *w.levels->gateList.at(0)->GetComponent<GateDisplay>(); }

    GameWorld w;
    UiSystem* ui = nullptr;
    Template brickProp{"props/brick"};
    Template paintProp{"props/paint"};

private:
    void MakeTapToPlayButton(GameObject& scene) {
        auto& canvas = *scene.GetComponentInChildren<CanvasManager>(true);
        GameObject& canvasObject = canvas.gameObject();
        canvasObject.AddComponent<RectTransform>();
        canvasObject.AddComponent<Canvas>();
        canvas.mainMenuRect->AddComponent<RectTransform>().Stretch();
        GameObject& tap = *canvas.tapToPlayButton;
        auto& rect = tap.AddComponent<RectTransform>();
        rect.anchoredPosition = {0, -600};
        rect.sizeDelta = {600, 200};
        tap.AddComponent<Image>();
        tap.AddComponent<Button>().onClick.push_back({&canvas, "TapToPlayButtonClick"});
    }

    static void MakeProp(GameObject& prop, bool paint) {
        prop.name = paint ? "PaintProp" : "BrickProp";
        prop.tag = "Collect";
        prop.AddComponent<MeshRenderer>();
        prop.AddComponent<PropTyper>();
        auto& display = prop.AddComponent<PropDisplay>();
        display.paint = paint;
        if (paint) {
            display.myPaintMesh = prop.AddChild("Paint").AddComponent<SkinnedMeshRenderer>();
        }
        prop.AddComponent<BoxCollider>().isTrigger = true;
    }

    void BuildLevel(GameObject& level, bool paint) {
        testing::AddBlock(level, "Ground", {0, -0.5f, 10}, {30, 1, 40});
        GameObject& zoneObject = level.AddChild("Zone");
        zoneObject.transform.SetLocalPosition({-2, 0, 3});
        auto& zone = zoneObject.AddComponent<ZoneDisplay>();
        zone.brick = !paint;
        zone.myIndex = paint ? kPaint : kBrick;
        zone.colorIndex = kBlue;
        zone.myColorForPaint = {0, 0, 1, 1};
        zone.propPrefab = brickProp.root();
        zone.paintPropPrefab = paintProp.root();
        zone.spawnPropCount = 6;
        zone.arrow = zoneObject.AddChild("Arrow");
        GameObject& slots = zoneObject.AddChild("Slots");
        for (int i = 0; i < 3; ++i) {
            slots.AddChild("Slot").transform.SetLocalPosition({0, 0.5f, 1.2f * i});
        }
        zone.spawnPositions = slots;

        std::vector<testing::Piece> pieces;
        for (int i = 0; i < (paint ? 3 : 4); ++i) {
            pieces.push_back({kBrick, 0.5f * i, kBlue});
        }
        GateDisplay& gate = testing::AddGate(level, pieces, paint);
        gate.gameObject().transform.SetLocalPosition({-2, 0, 10});
    }
};

TEST(FirstLevelsTest, AScriptedFingerBuildsTheFirstMaterialLevelAndWins) {
    PlayWorld p;
    p.Start(0);
    EXPECT_EQ(p.w.canvas->fillAreaTypeText->text, "ROOF");
    p.TapToPlay();
    ASSERT_TRUE(p.w.game->isGameRunning);
    p.RunAhead();
    p.PlayUntilDecided(15.0);

    EXPECT_THAT(p.w.Events(), ElementsAre(Event{ProgressionStatus::Start, "Start The Game"},
                                          Event{ProgressionStatus::Complete, "Complate The Game"}));
    GateDisplay& gate = p.Gate();
    for (const auto& piece : gate.pieceList) {
        EXPECT_TRUE(piece->activeSelf());
        EXPECT_EQ(piece->GetComponent<Renderer>()->sharedMaterial,
                  p.w.levels->materialList[kBrick]);
    }
    EXPECT_EQ(gate.myBrickText->text, "4/4");
    EXPECT_EQ(p.w.canvas->playerFillImage->fillAmount, 1.0f);
    EXPECT_EQ(p.w.canvas->finishInfoText->text, "Congratulations");
    EXPECT_TRUE(p.w.canvas->finishRect->activeSelf());
    EXPECT_EQ(p.w.engine.store->GetInt("Money"), 0);  // every brick fitted
    PlayerDisplay& player = *p.w.Player();
    EXPECT_TRUE(player.inside);
    EXPECT_EQ(CarriedStack::OccupiedCount(player.myCollectPos), 0);
    // The run stopped just inside the gate's volume (z 8 to 12, the capsule 0.4 across).
    p.w.engine.RunSeconds(1.0);
    const glm::vec3 standing = player.transform().position();
    p.w.engine.RunSeconds(1.0);
    EXPECT_LT(glm::distance(player.transform().position(), standing), 1e-3f);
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
    for (const auto& piece : gate.pieceList) {
        EXPECT_TRUE(piece->GetComponent<PropTyper>()->painted);
    }
    EXPECT_EQ(gate.myBrickText->text, "3/3");
    EXPECT_EQ(p.w.canvas->playerFillImage->fillAmount, 1.0f);
    EXPECT_TRUE(p.w.canvas->finishRect->activeSelf());
    p.w.engine.RunSeconds(1.0);  // the paint tweens in
    EXPECT_EQ(gate.pieceList[0]->GetComponent<Renderer>()->color(), (Color{0, 0, 1, 1}));
}

}  // namespace
}  // namespace stackyard

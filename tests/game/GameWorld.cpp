/*
 * Builds a small but complete game scene in code, so that game tests need no content files. The
 * constructor fills templates only and wires the managers' references between them; nothing runs
 * until Start instantiates the scene, steps one frame and looks up the live managers. Changes to
 * the templates therefore belong between the two. The helpers in the header read through the
 * manager pointers, so they need Start to have succeeded.
 */
#include "tests/game/GameWorld.h"

#include <tuple>

namespace stackyard::testing {

// The transition leaves from "Any", so the trigger works whatever the current state, and no
// transition leads back to Idle. A "yDir" of 1.5 lies half way between Walk at 1 and Run at 2.
std::shared_ptr<AnimationGraph> RunnerController() {
    auto c = std::make_shared<AnimationGraph>();
    c->parameters = {{"Run", "trigger"}, {"yDir", "float"}};
    c->states = {{.name = "Idle", .motion = "Stand"},
                 {.name = "Locomotion",
                  .blendParameter = "yDir",
                  .blend = {{"Stand", 0.0f}, {"Walk", 1.0f}, {"Run", 2.0f}},
                  .rootMotionPace = 1.0f,
                  .paceParameter = "yDir"}};
    c->transitions = {{.from = "Any", .to = "Locomotion", .trigger = "Run"}};
    return c;
}

// The references stored here point at template objects. Code that wants the live managers takes
// them from the pointers Start fills in.
GameWorld::GameWorld() {
    engine.AddSystem<AudioSystem>();
    SceneObject& root = sceneTemplate.root();
    root.name = "Scene";
    SceneObject& sceneObject = root.AddChild("GameManager");
    sceneObject.AttachComponent<GameManager>();

    SceneObject& canvasObject = root.AddChild("Canvas");
    auto& canvas = canvasObject.AttachComponent<CanvasManager>();
    // Adds a canvas child with a chosen starting state. InGame alone starts active, so a test can
    // see the other panels being switched on.
    auto panel = [&](const char* name, bool active) -> SceneObject& {
        SceneObject& child = canvasObject.AddChild(name);
        child.SetActiveFlag(active);
        return child;
    };
    auto text = [&](SceneObject& parent, const char* name) -> Text& {
        return parent.AddChild(name).AttachComponent<Text>();
    };
    SceneObject& menu = panel("MainMenu", false);
    canvas.mainMenuRect = menu;
    canvas.tapToPlayButton = menu.AddChild("TapToPlay");
    canvas.tutorialRect = panel("Tutorial", false);
    SceneObject& inGame = panel("InGame", true);
    canvas.inGameRect = inGame;
    canvas.levelText = text(inGame, "LevelText");
    canvas.coinText = inGame.AddChild("CoinText").AttachComponent<RichText>();
    canvas.coinScreenText = text(inGame, "CoinScreenText");
    canvas.playerFillImage = inGame.AddChild("Progress").AttachComponent<Image>();
    canvas.goNextFloorText = text(inGame, "FloorBanner");
    canvas.fillAreaTypeText = text(inGame, "StageCaption");
    canvas.handIcon = panel("Hand", false);
    SceneObject& finish = panel("Finish", false);
    // The finish panel starts fully transparent as well as inactive, so activating it is not
    // enough to make it visible.
    finish.AttachComponent<FadeGroup>().alpha = 0.0f;
    canvas.finishRect = finish;
    canvas.finishInfoText = text(finish, "FinishInfo");
    canvas.nextLevelButton = finish.AddChild("Next");
    canvas.retryLevelButton = finish.AddChild("Retry");

    SceneObject& levelObject = root.AddChild("LevelManager");
    levelObject.AttachComponent<SoundPlayer>();
    auto& levels = levelObject.AttachComponent<LevelManager>();
    SceneObject& spawns = root.AddChild("Spawns");
    // The two spawn points differ in x, so a position tells which one was used.
    spawns.AddChild("Spawn0").transform.SetLocalPosition({-2, 0, 0});
    spawns.AddChild("Spawn1").transform.SetLocalPosition({2, 0, 0});
    levels.personSpawnPositions = spawns;
    // Three separate material objects, so a test can tell by identity which one a renderer was
    // given.
    for (int i = 0; i < 3; ++i) {
        levels.materialList.push_back(std::make_shared<Material>());
    }
    levels.sound01 = Clip("collect");
    levels.sound02 = Clip("drop");

    for (auto* level : {&levelA, &levelB}) {
        level->root().SetActiveFlag(false);  // stored inactive, activated by the spawn
        // The name child must stay the first one, ahead of the finish platform: BuiltTemplate
        // reads child 0 to tell which template a level came from.
        level->root().AddChild(level == &levelA ? "A" : "B");
        level->root().AddChild("Finish").AttachComponent<FinishPlatform>();
        levels.levelPrefabsList.emplace_back(level->root());
    }

    SceneObject& player = playerTemplate.root();
    player.name = "Player";
    player.AttachComponent<Animator>().controller = RunnerController();
    player.AttachComponent<AnimatorDisplay>();
    auto& display = player.AttachComponent<PlayerDisplay>();
    display.movementSpeed = 1.5f;
    display.myIndex = 1;  // the player's gate is gate 1
    display.maxCollectCount = 10;
    display.myMoneyText = player.AddChild("MoneyText");
    display.myMoneyText->transform.SetLocalPosition({0, 3, 0});
    display.myTank = player.AddChild("Tank");
    display.confettiVfx = player.AddChild("Confetti");
    display.confettiVfx->SetActiveFlag(false);
    levels.personPrefabList.emplace_back(player);

    coinTemplate.root().name = "Coin";
    levels.moneyPrefab = coinTemplate.root();

    // The order here sets the index used by Shop and Interactable: 0 is the carry boost at 50, 1
    // the speed boost at 30.
    for (auto [name, boost, price] :
         {std::tuple{"CarryBoost", true, 50}, std::tuple{"SpeedBoost", false, 30}}) {
        SceneObject& buttonObject = canvasObject.AddChild(name);
        buttonObject.AttachComponent<Button>();
        auto& shop = buttonObject.AttachComponent<ButtonDisplay>();
        shop.collectBoost = boost;
        shop.myPrice = price;
        shop.myPriceText = buttonObject.AddChild("Price").AttachComponent<Text>();
        levels.buttonList.emplace_back(shop);
    }
}

// The lookups search the live scene, not the template. A missing manager throws at once, because
// the helpers follow these pointers without checking them.
void GameWorld::Start() {
    engine.scene.Instantiate(sceneTemplate.root());
    engine.RunFrame();
    game = engine.scene.TheOne<GameManager>();
    levels = engine.scene.TheOne<LevelManager>();
    canvas = engine.scene.TheOne<CanvasManager>();
    if (!game || !levels || !canvas) {
        throw std::runtime_error("the fixture scene has no managers");
    }
}

// Each call makes a new clip, even for a repeated name. The samples hold a constant level above
// zero, so the clip is not silence, and 4000 samples at 8000 a second in one channel give its
// length.
AssetRef<SoundClip> GameWorld::Clip(const char* name) {
    auto clip = std::make_shared<SoundClip>();
    clip->name = name;
    clip->sampleRate = 8000;
    clip->channels = 1;
    clip->samples.assign(4000, 0.25f);  // half a second
    return clip;
}

}  // namespace stackyard::testing

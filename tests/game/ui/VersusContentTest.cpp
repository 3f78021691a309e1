/*
 * Plays the versus screen from scene text instead of objects built in code, so type names, field
 * names and references between objects go through the content loader. VersusScene writes the JSON
 * and Load registers the types and reads it as scene.json. One test then instantiates the content
 * in an Engine and presses the authored button; the other compares the loader's error lines. The
 * tests share no state, because each load makes its own registries and files.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/events/GameManager.h"
#include "game/ui/IoCanvasManager.h"
#include "platform/content/ContentLoader.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTypes.h"

namespace stackyard {
namespace {

using ::testing::ElementsAre;

// A scene as content authors it: the game manager, a versus canvas, the
// versus mode switched on and a tap-to-play button bound to it.
std::string VersusScene(const std::string& extraObjects = "") {
    // The extra text lands in the objects array right after its fourth entry, so it must begin
    // with a comma, and its first object gets index 4 in error paths. An empty string leaves the
    // array as it is.
    return R"({"objects": [
        {"id": "game", "components": [{"type": "GameManager"}]},
        {"id": "versus", "components": [{"type": "IoCanvasManager", "fields": {
            "startRect": "start", "inGameRect": "inGame", "finishRect": "winner",
            "nextLevelButton": "next", "retryLevelButton": "retry",
            "winnerPlayerFlag": "flag", "finishInfoText": "headline", "waitText": "wait",
            "winnerName": "name", "nickList": ["Ayse", "Bo"]}}],
         "children": [
            {"id": "start", "active": false},
            {"id": "inGame", "children": [
                {"id": "wait", "active": false, "components": [{"type": "Text"}]}]},
            {"id": "winner", "active": false, "components": [{"type": "FadeGroup"}], "children": [
                {"id": "headline", "components": [{"type": "Text"}]},
                {"id": "name", "components": [{"type": "Text"}]},
                {"id": "flag", "components": [{"type": "Image"}]},
                {"id": "next"}, {"id": "retry"}]}]},
        {"id": "mode", "components": [{"id": "versusMode", "type": "VersusMode",
                                        "fields": {"versus": true}}]},
        {"id": "tap", "components": [{"type": "Button", "fields": {
            "onPress": [{"component": "versusMode", "operation": "TapToPlay"}]}}]})" +
           extraObjects + "]}";
}

// The scene names its component types as strings, so the registration has to come before the
// loader reads them.
ContentLoadResult Load(const std::string& scene) {
    ComponentRegistry components;
    AssetRegistry assets;
    RegisterSceneTypes(components);
    RegisterUiTypes(components, assets);
    RegisterGameTypes(components, assets);
    ContentFiles files;
    files.Add("scene.json", scene);
    return ContentLoader(components, assets).Load(files);
}

TEST(VersusContentTest, AuthoredTapToPlayRunsTheCountdownBeforePlay) {
    ContentLoadResult loaded = Load(VersusScene());
    // The first error is read only when there is one, so a failed load with an empty list does not
    // index past its end.
    ASSERT_TRUE(loaded.ok()) << (loaded.errors.empty() ? "" : loaded.errors[0].ToString());
    Engine engine;
    loaded.content->InstantiateScene(engine.scene);
    engine.RunFrame();
    GameManager& game = *engine.scene.TheOne<GameManager>();
    // The scene authors this panel inactive, so finding it active shows that the first frame
    // opened it.
    EXPECT_TRUE(engine.scene.TheOne<IoCanvasManager>()->startRect->activeFlag());

    // The click goes through the authored onPress entry, which finds the mode by its id and the
    // operation by its name. If either failed to bind, nobody would be waiting afterwards.
    engine.scene.FindComponent<Button>()->Click();
    EXPECT_TRUE(game.waitIOPlayer);
    EXPECT_FALSE(game.isGameRunning);
    engine.RunSeconds(6.0);  // four dot cycles at most, then the countdown
    EXPECT_TRUE(game.isGameRunning);
    EXPECT_EQ(engine.scene.TheOne<IoCanvasManager>()->waitText->text, "GO !");
}

TEST(VersusContentTest, BadAuxiliaryValuesAreNamedWithTheirPlace) {
    ContentLoadResult loaded = Load(VersusScene(R"(,
        {"components": [{"type": "RunnerSetupManager", "fields": {"type": "Spline"}}]},
        {"components": [{"type": "AimLineManager", "fields": {"vertexCount": 4}}]})"));
    ASSERT_FALSE(loaded.ok());
    std::vector<std::string> lines;
    for (const ContentError& error : loaded.errors) {
        lines.push_back(error.ToString());
    }
    // ElementsAre fixes the number of lines as well as their order. The runner's wrong type gives
    // one line, and the aim line gives one for each of its five unset fields, so a check that
    // stopped at the first problem would fail here.
    EXPECT_THAT(
        lines,
        ElementsAre(
            "scene.json: /objects/4/components/0: RunnerSetupManager: type must be \"Classic\" or "
            "\"SplineTrack\", not \"Spline\"",
            "scene.json: /objects/5/components/0: AimLineManager: startPoint must be set for the "
            "arc",
            "scene.json: /objects/5/components/0: AimLineManager: peakPoint must be set for the "
            "arc",
            "scene.json: /objects/5/components/0: AimLineManager: endPoint must be set for the arc",
            "scene.json: /objects/5/components/0: AimLineManager: _lineRenderer must be set for "
            "the arc",
            "scene.json: /objects/5/components/0: AimLineManager: spherePrefab must name the "
            "marker "
            "template"));
}

}  // namespace
}  // namespace stackyard

// The presentation types read from content files through their field
// descriptions: a character controller, a material, a clip and a shop canvas.
#include <gtest/gtest.h>

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/SoundClip.h"
#include "platform/content/ContentLoader.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiTypes.h"

namespace stackyard {
namespace {

// The names Brick and Runner are what the scene below refers to, so they have to match there. The
// graph is a cut-down character controller whose blend starts at Walk.
constexpr const char* kAssets = R"({"assets": [
  {"name": "Brick", "type": "Material", "fields": {"color": [0.7, 0.3, 0.2, 1]}},
  {"name": "Collect", "type": "SoundClip", "fields": {"path": "audio/collect.wav"}},
  {"name": "Runner", "type": "AnimationGraph", "fields": {
    "parameters": [{"name": "Run", "type": "trigger"}, {"name": "yDir", "type": "float"}],
    "states": [
      {"name": "Idle", "motion": "Stand"},
      {"name": "Locomotion", "blendParameter": "yDir", "rootMotionPace": 1.5,
       "paceParameter": "yDir",
       "blend": [{"motion": "Walk", "threshold": 1}, {"motion": "Run", "threshold": 2}]}],
    "transitions": [{"from": "Any", "to": "Locomotion", "trigger": "Run"}]}}]})";

// The material and the controller are given by asset name, while onPress gives a component by its
// id. The button names itself there, which makes it easy to check that the reference points into
// the instantiated scene.
constexpr const char* kScene = R"({"objects": [
  {"id": "hero", "name": "Hero", "components": [
    {"type": "ShapeRenderer", "fields": {"mesh": "Capsule", "material": "Brick"}},
    {"type": "Animator", "fields": {"controller": "Runner"}}]},
  {"name": "Canvas", "components": [{"type": "UiBox"}, {"type": "Canvas"}],
   "children": [{"id": "buy", "name": "Buy", "components": [
     {"type": "UiBox", "fields": {"anchorLow": [1, 0], "anchorHigh": [1, 0],
                                          "addedSize": [200, 80]}},
     {"type": "Image"},
     {"id": "button", "type": "Button", "fields": {
       "onPress": [{"component": "button", "operation": "Click"}]}}]}]}]})";

TEST(AuthoringTest, PresentationTypesLoadFromContentFiles) {
    ComponentRegistry components;
    AssetRegistry assets;
    // The loader looks up type names in these registries, so every family of types used in the two
    // JSON texts has to be registered before Load.
    RegisterRenderTypes(components, assets);
    RegisterUiTypes(components, assets);
    RegisterAudioTypes(components, assets);
    RegisterAnimationTypes(components, assets);
    ContentFiles files;
    files.Add("assets/presentation.json", kAssets);
    files.Add("scene.json", kScene);
    // For a sound, the second argument of Add is the path on disk instead of the text of the file.
    // The clip must end up with this path although its asset gives only the one inside the content
    // folder.
    const std::string wav = std::string(STACKYARD_FIXTURES) + "/../../content/audio/collect.wav";
    files.Add("audio/collect.wav", wav);
    ContentLoadResult result = ContentLoader(components, assets).Load(files);
    // Stops here on failure, since the content is used below, and prints the first error to show
    // why.
    ASSERT_TRUE(result.ok()) << (result.errors.empty() ? "" : result.errors[0].ToString());

    auto controller = result.content->FindAsset<AnimationGraph>("Runner");
    ASSERT_TRUE(controller);
    EXPECT_TRUE(controller->Validate().empty());
    // The blend entries keep the order in which they were written, so index 1 is Run.
    EXPECT_EQ(controller->states[1].blend[1].motion, "Run");
    auto clip = result.content->FindAsset<SoundClip>("Collect");
    EXPECT_EQ(clip->path.file, wav);

    Engine engine;
    result.content->InstantiateScene(engine.scene);
    SceneObject* hero = engine.scene.Find("Hero");
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->FindComponent<ShapeRenderer>()->meshKind(), PrimitiveMesh::Capsule);
    EXPECT_EQ(hero->FindComponent<ShapeRenderer>()->color(), (Color{0.7f, 0.3f, 0.2f, 1}));
    // The engine has no AnimatorSystem and has run no frame; the first state is current as soon as
    // the scene is instantiated.
    EXPECT_EQ(hero->FindComponent<Animator>()->currentStateName(), "Idle");
    const Button* buy = engine.scene.Find("Buy")->FindComponent<Button>();
    ASSERT_EQ(buy->onPress.size(), 1u);
    EXPECT_EQ(buy->onPress[0].target.Get(), buy);  // remapped to the live copy
    EXPECT_EQ(engine.scene.Find("Buy")->FindComponent<UiBox>()->addedSize, glm::vec2(200, 80));
}

}  // namespace
}  // namespace stackyard

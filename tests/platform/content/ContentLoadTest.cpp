/*
 * Loads one valid content tree and follows it from parsed templates to live objects. The fixture
 * loads the tree afresh for each test, and the tests then look at the templates themselves, at
 * copies made from one template, and at the whole scene made live in the engine. The recurring
 * question is where a reference points: inside a copied tree it must move to the copy, while one
 * to another template must stay on that template. The journal is shared state that records
 * component callbacks in order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/content/ContentLoader.h"
#include "platform/scene/Engine.h"
#include "tests/platform/content/TestTypes.h"

namespace stackyard {
namespace {

using contenttest::Clip;
using contenttest::Gauge;
using contenttest::Holder;
using contenttest::Journal;
using contenttest::Paint;
using ::testing::ElementsAre;

// tests/fixtures/content/good: a scene, a level, a crate template and two asset files.
class ContentLoadTest : public ::testing::Test {
protected:
    // The types must be registered before loading, since the loader works from these two
    // registries. A fatal failure here keeps the test body from running, so the bodies can use
    // content without checking it.
    void SetUp() override {
        contenttest::RegisterTestTypes(components, assets);
        ContentLoadResult result = ContentLoader(components, assets)
                                       .Load(std::string(STACKYARD_FIXTURES) + "/content/good");
        // Adds a failure per error without stopping, so the whole list is printed before the
        // assertion below ends the setup.
        for (const ContentError& error : result.errors) {
            ADD_FAILURE() << error.ToString();
        }
        ASSERT_TRUE(result.ok());
        content = std::move(result.content);
        // Drops entries left by loading or by an earlier test, so the exact journal comparisons
        // see only what the test itself causes.
        Journal().clear();
    }

    // The reference points into content and is valid only as long as content is.
    const Template& Crate() const { return *content->FindTemplate("templates/crate.json"); }
    const Template& Level() const { return *content->FindTemplate("levels/one.json"); }

    // Members are destroyed in reverse order: the engine with its live objects goes first, then
    // the content those objects may refer to, then the registries.
    ComponentRegistry components;
    AssetRegistry assets;
    std::unique_ptr<Content> content;
    Engine engine;
};

TEST_F(ContentLoadTest, ReadsEveryFieldKindAndKeepsDefaultsForWhatIsLeftOut) {
    const SceneObject& root = Crate().root();
    EXPECT_EQ(root.name, "Crate");
    EXPECT_EQ(root.tag, "Collect");
    const Holder& holder = *root.FindComponent<Holder>();
    EXPECT_FALSE(holder.enabled());
    EXPECT_TRUE(holder.flag);
    EXPECT_EQ(holder.count, -3);
    EXPECT_EQ(holder.speed, 0.5f);
    EXPECT_EQ(holder.label, "crate");
    EXPECT_EQ(holder.size, glm::vec2(4, 5));
    EXPECT_EQ(holder.offset, glm::vec3(0, 0.25f, 0));
    // Channels here are 255ths: 128 / 255 is about 0.502, so comparing with 0.5 would fail.
    EXPECT_EQ(holder.tint, (Color{1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}));
    EXPECT_EQ(holder.numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(holder.steps.size(), 2u);
    EXPECT_EQ(holder.steps[0].name, "open");
    EXPECT_EQ(holder.steps[0].after, 1.0f);  // left out: the declared default
    EXPECT_EQ(holder.steps[1].after, 2.0f);

    const SceneObject& lid = *root.GetChild(0);
    EXPECT_FALSE(lid.activeFlag());
    EXPECT_EQ(lid.FindComponent<Gauge>()->capacity, 5);

    const Holder& spawner = *Level().root().GetChild(0)->FindComponent<Holder>();
    EXPECT_EQ(spawner.count, 7);
    EXPECT_EQ(spawner.label, "default");
    // No whole byte gives 0.5, which would be 127.5 / 255, so this tint covers channels that are
    // not 255ths.
    EXPECT_EQ(spawner.tint, (Color{0.5f, 0.5f, 1.0f, 1.0f}));
    // Between templates a reference leads to the other template's own root, not to a copy of it.
    EXPECT_EQ(spawner.object.Get(), &Crate().root());

    const auto clip = content->FindAsset<Clip>("Hit");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->volume, 0.8f);
    EXPECT_EQ(clip->file.path, "audio/hit.wav");
    EXPECT_TRUE(std::filesystem::equivalent(
        clip->file.file, std::string(STACKYARD_FIXTURES) + "/content/good/audio/hit.wav"));
    // Compares identity: the clip's paint and the lookup by name must give the same object.
    EXPECT_EQ(clip->paint, content->FindAsset<Paint>("Red"));
    EXPECT_EQ(clip->prefab.Get(), &Crate().root());
    EXPECT_EQ(content->FindAsset<Paint>("Blue")->color, (Color{0, 0, 1, 1}));
}

TEST_F(ContentLoadTest, EachInstanceOfATemplateRefersIntoItself) {
    SceneObject& first = engine.scene.Instantiate(Crate().root());
    SceneObject& second = engine.scene.Instantiate(Crate().root());
    for (SceneObject* copy : {&first, &second}) {
        const Holder& holder = *copy->FindComponent<Holder>();
        SceneObject* lid = copy->GetChild(0);
        // Compared with this copy's own lid, so a reference still pointing at the template or at
        // the other copy fails.
        EXPECT_EQ(holder.object.Get(), lid);
        EXPECT_EQ(holder.gauge.Get(), lid->FindComponent<Gauge>());
        EXPECT_EQ(holder.press.target.Get(), lid->FindComponent<Gauge>());
        EXPECT_EQ(holder.steps[0].target.Get(), lid);
        ASSERT_EQ(holder.objects.size(), 4u);
        EXPECT_EQ(holder.objects[0].Get(), copy);
        EXPECT_EQ(holder.objects[1].Get(), lid);
        EXPECT_EQ(holder.objects[2].Get(), &Level().root());  // outside the tree: kept
        EXPECT_EQ(holder.objects[3].Get(), nullptr);
    }
    EXPECT_NE(first.GetChild(0), second.GetChild(0));
    // Invoking the first copy's action raises only its own gauge to 5; the second staying at 0
    // shows that the copies share no target.
    EXPECT_TRUE(first.FindComponent<Holder>()->press.Invoke());
    EXPECT_EQ(first.GetChild(0)->FindComponent<Gauge>()->level, 5);
    EXPECT_EQ(second.GetChild(0)->FindComponent<Gauge>()->level, 0);
}

TEST_F(ContentLoadTest, TheSceneBecomesLiveWithEveryComponentCreatedBeforeAnyFirstFrame) {
    std::vector<SceneObject*> roots = content->InstantiateScene(engine.scene);
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(engine.scene.roots().size(), 3u);
    SceneObject& manager = *roots[0];
    SceneObject& canvas = *roots[1];
    SceneObject& tank = *canvas.GetChild(0);
    EXPECT_EQ(manager.name, "Manager");
    EXPECT_EQ(manager.tag, "GameController");
    EXPECT_FALSE(roots[2]->activeFlag());
    EXPECT_TRUE(tank.activeInTree());
    EXPECT_TRUE(glm::all(glm::epsilonEqual(tank.transform.position(), glm::vec3(2, 1, 0), 1e-5f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(tank.transform.worldScale(), glm::vec3(2), 1e-5f)));

    // The inactive object's gauge is not created; nothing has had a first frame.
    EXPECT_THAT(Journal(), ElementsAre("Tank:Create"));

    // The manager is the first root, yet it refers to the second root and to a gauge below it, so
    // references must also be resolved across roots.
    const Holder& holder = *manager.FindComponent<Holder>();
    Gauge* liveGauge = tank.FindComponent<Gauge>();
    EXPECT_EQ(holder.object.Get(), &canvas);
    EXPECT_EQ(holder.gauge.Get(), liveGauge);
    EXPECT_EQ(holder.any.Get(), liveGauge);
    EXPECT_EQ(holder.paint, content->FindAsset<Paint>("Red"));
    EXPECT_EQ(holder.sound.path, "audio/hit.wav");
    ASSERT_EQ(holder.objects.size(), 2u);
    EXPECT_EQ(holder.objects[0].Get(), &Level().root());
    EXPECT_EQ(holder.objects[1].Get(), &Crate().root());

    EXPECT_TRUE(holder.press.Invoke());
    EXPECT_EQ(liveGauge->level, 3);
    // The scene template keeps the roots as children of its own root, so child 1 is the canvas and
    // its child 0 the tank. Its gauge stays at 0 while the live one reads 3.
    EXPECT_EQ(content->scene().root().GetChild(1)->GetChild(0)->FindComponent<Gauge>()->level, 0);

    // One frame adds a single entry, for the tank; the gauge on the inactive object still adds
    // none.
    engine.RunFrame();
    EXPECT_THAT(Journal(), ElementsAre("Tank:Create", "Tank:FirstFrame"));
}

}  // namespace
}  // namespace stackyard

/*
 * Checks when renderers share a material and when they have their own. Props instantiated from one
 * template start on the same asset; calling material() on a renderer gives it a private copy,
 * while color() only reads. Changes to the asset therefore reach the renderers still sharing it
 * and pass by those with a copy. Colour tweens on such a copy and the storage of morph weights are
 * covered too.
 */
#include <gtest/gtest.h>

#include "platform/render/ColorTween.h"
#include "platform/render/MorphRenderer.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"

namespace stackyard {
namespace {

const Color kBrick{0.7f, 0.3f, 0.2f, 1};
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// Three props from one template, all drawing with the level's brick material.
class MaterialTest : public ::testing::Test {
protected:
    MaterialTest() : prop("props/brick") {
        brick->name = "Brick";
        brick->color = kBrick;
        // Set on the template's root before the loop below, so the instances take the asset over
        // from it.
        prop.root().AttachComponent<ShapeRenderer>().assetMaterial = brick;
        for (int i = 0; i < 3; ++i) {
            props.push_back(engine.scene.Instantiate(prop.root()).FindComponent<ShapeRenderer>());
        }
    }
    Engine engine;
    std::shared_ptr<Material> brick = std::make_shared<Material>();
    Template prop;
    std::vector<ShapeRenderer*> props;
};

TEST_F(MaterialTest, RecolouringOnePropThroughItsRendererLeavesItsSiblingsAlone) {
    EXPECT_EQ(props[0]->assetMaterial, brick);  // instantiation shares the asset
    // The write goes to the copy that material() makes, which is why the brick asset and the
    // sibling still read kBrick afterwards.
    props[0]->material()->color = kRed;
    EXPECT_TRUE(props[0]->ownsMaterial());
    EXPECT_EQ(props[0]->color(), kRed);
    EXPECT_EQ(props[1]->color(), kBrick);
    EXPECT_EQ(brick->color, kBrick);

    // The copy is made once: later changes go to the same copy.
    const auto copy = props[0]->material();
    props[0]->material()->color = kBlue;
    EXPECT_EQ(props[0]->material(), copy);
    EXPECT_EQ(copy->color, kBlue);
}

TEST_F(MaterialTest, ChangingTheSharedAssetChangesEveryRendererStillUsingIt) {
    props[0]->material()->color = kRed;
    brick->color = kBlue;  // a gate tinting its model's materials
    EXPECT_EQ(props[1]->color(), kBlue);
    EXPECT_EQ(props[2]->color(), kBlue);
    EXPECT_EQ(props[0]->color(), kRed);

    // Assigning a material shares it again, until the next change through it.
    props[0]->SetMaterial(brick);
    EXPECT_FALSE(props[0]->ownsMaterial());
    EXPECT_EQ(props[0]->color(), kBlue);
    props[0]->material()->color = kRed;
    EXPECT_EQ(brick->color, kBlue);
}

TEST_F(MaterialTest, ACopyOfARecolouredObjectKeepsItsColourButNotItsMaterial) {
    props[0]->material()->color = kRed;
    // Instantiated after the recolouring, so it starts red; turning the source blue below must not
    // reach it.
    auto* copy = engine.scene.Instantiate(props[0]->sceneObject()).FindComponent<ShapeRenderer>();
    EXPECT_EQ(copy->color(), kRed);
    props[0]->material()->color = kBlue;
    EXPECT_EQ(copy->color(), kRed);
    EXPECT_NE(copy->assetMaterial, props[0]->assetMaterial);
}

TEST_F(MaterialTest, AColourTweenOnARenderersOwnMaterialRunsFromItsCurrentColour) {
    // Two frames of 0.25 s are half of the one-second tween, which under linear easing gives the
    // midpoint: red goes from 0.7 to 0.85, green from 0.3 to 0.15. Two more frames end it exactly
    // on kRed.
    engine.SetFixedFrameTime(0.25);
    TweenHandle tween = TweenColor(engine.tweens, props[1]->material(), kRed, 1.0f);
    tween.SetEase(Ease::Linear);
    engine.RunFrames(2);
    EXPECT_EQ(props[1]->color(), Lerp(kBrick, kRed, 0.5f));
    EXPECT_EQ(props[2]->color(), kBrick);
    engine.RunFrames(2);
    EXPECT_EQ(props[1]->color(), kRed);
    EXPECT_FALSE(tween.IsActive());

    // Killed by its material, as the tween target.
    TweenColor(engine.tweens, props[1]->material(), kBlue, 1.0f);
    engine.RunFrame();
    engine.tweens.Kill(props[1]->material().get());
    const Color stopped = props[1]->color();
    // Four frames make a full second, enough for the tween to have reached kBlue had it still been
    // running.
    engine.RunFrames(4);
    EXPECT_EQ(props[1]->color(), stopped);
}

TEST(SkinnedMeshRendererTest, BlendShapeWeightsAreKeptAsGivenAndReadAsZeroWhenUnset) {
    MorphRenderer tank;
    EXPECT_EQ(tank.GetBlendShapeWeight(0), 0.0f);
    tank.SetBlendShapeWeight(0, -1.0f);  // a drained tank goes one step below empty
    tank.SetBlendShapeWeight(2, 100.0f);
    tank.SetBlendShapeWeight(-1, 5.0f);
    // Setting index 2 grows the list to three entries and fills the gap at index 1 with zero. The
    // write to index -1 leaves no trace, and values are not clamped, so -1 stays.
    EXPECT_EQ(tank.morphWeights, (std::vector<float>{-1.0f, 0.0f, 100.0f}));
    EXPECT_EQ(tank.GetBlendShapeWeight(7), 0.0f);
}

}  // namespace
}  // namespace stackyard

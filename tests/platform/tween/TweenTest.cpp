/*
 * Checks the easing curves by themselves, then tweens as a running Engine advances them. The
 * fixture fixes each frame at 0.25 seconds, so a one-second tween takes four frames and the
 * expected values can be worked out by hand. Tests start tweens through engine.tweens, run frames,
 * and then read the object's transform or the returned handle.
 */
#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/tween/Ease.h"

namespace stackyard {
namespace {

TEST(EaseTest, DefaultIsEaseOutQuadraticAndEveryEaseSpansZeroToOne) {
    // Ease-out quadratic is 1 - (1 - t)², so 0.5 gives 0.75; ease-in is t², giving 0.25.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    // The ends are compared exactly, with no tolerance, because a tween must land on its target
    // value and not just near it.
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InOutSine,
                      Ease::OutBack}) {
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    }
}

class TweenTest : public ::testing::Test {
protected:
    // `engine` is declared before `object`, so it is already built when the reference is bound to
    // an object in its scene.
    TweenTest() : object(engine.scene.CreateObject("o")) { engine.SetFixedFrameTime(0.25); }
    Engine engine;
    SceneObject& object;
};

TEST_F(TweenTest, EveryTransformTweenEndsExactlyOnItsValue) {
    SceneObject& parent = engine.scene.CreateObject("parent");
    // The raised parent makes world and local positions differ: world (1, 2, 3) is local (1, -8,
    // 3).
    parent.transform.SetPosition({0, 10, 0});
    object.SetParent(&parent);
    engine.tweens.Position(object, {1, 2, 3}, 1.0f);
    engine.tweens.LocalScale(object, {0.5f, 0.5f, 0.5f}, 1.0f);
    engine.tweens.LocalRotation(object, {0, 270, 0}, 1.0f);
    engine.RunFrames(4);
    EXPECT_EQ(object.transform.position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(object.transform.localScale(), glm::vec3(0.5f));
    EXPECT_NEAR(object.transform.localEuler().y, 270.0f, 1e-3f);

    // Two tweens move one object at once, each on a single axis; x staying at 1 shows that neither
    // overwrites the rest of the position.
    engine.tweens.LocalHeight(object, 5.0f, 0.5f);
    engine.tweens.WorldZ(object, -4.0f, 0.5f);
    engine.RunFrames(2);
    EXPECT_EQ(object.transform.localPosition().y, 5.0f);
    EXPECT_FLOAT_EQ(object.transform.position().z, -4.0f);
    EXPECT_FLOAT_EQ(object.transform.position().x, 1.0f);
    EXPECT_EQ(engine.tweens.activeCount(), 0u);
}

TEST_F(TweenTest, ProgressFollowsTheEaseFromTheStartValue) {
    object.transform.SetLocalPosition({2, 0, 0});
    TweenHandle tween = engine.tweens.LocalPosition(object, {6, 0, 0}, 1.0f);
    engine.RunFrames(2);  // half way: ease-out quadratic has covered 3/4
    // From 2 to 6 is a distance of 4, and 2 + 4 * 0.75 = 5.
    EXPECT_FLOAT_EQ(object.transform.localPosition().x, 5.0f);
    EXPECT_TRUE(tween.IsActive());

    SceneObject& other = engine.scene.CreateObject("other");
    // The ease is changed after the tween is made but before its first frame. Linear gives 4 *
    // 0.25 = 1; ease-out quadratic would give 1.75.
    engine.tweens.LocalPosition(other, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    engine.RunFrame();
    EXPECT_FLOAT_EQ(other.transform.localPosition().x, 1.0f);
}

TEST_F(TweenTest, RotationTakesTheShortWayRound) {
    object.transform.SetLocalEuler({0, 350, 0});
    engine.tweens.LocalRotation(object, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    // The short way from 350 to 10 is 20 degrees, so half of it ends at 0.
    engine.RunFrames(2);
    // Through 0, not back through 180.
    const float y = object.transform.localEuler().y;
    EXPECT_NEAR(y, 0.0f, 1e-2f);
}

TEST_F(TweenTest, PauseHoldsEveryTweenOfThatTargetOnly) {
    SceneObject& other = engine.scene.CreateObject("other");
    TweenHandle paused = engine.tweens.LocalScale(object, glm::vec3(3.0f), 1.0f);
    engine.tweens.LocalHeight(object, 3.0f, 1.0f);
    engine.tweens.LocalScale(other, glm::vec3(3.0f), 1.0f);
    engine.RunFrame();
    engine.tweens.Pause(object);
    const glm::vec3 heldScale = object.transform.localScale();
    // Eight frames are two seconds, twice the duration: the other object's tween finishes while
    // the paused ones stay active.
    engine.RunFrames(8);
    EXPECT_EQ(object.transform.localScale(), heldScale);
    EXPECT_TRUE(paused.IsActive());
    EXPECT_FALSE(paused.IsComplete());
    EXPECT_EQ(other.transform.localScale(), glm::vec3(3.0f));
}

TEST_F(TweenTest, TweenOfADestroyedTargetEndsSilently) {
    TweenHandle tween = engine.tweens.LocalScale(object, glm::vec3(3.0f), 1.0f);
    engine.tweens.LocalHeight(object, 3.0f, 1.0f);
    engine.tweens.Pause(object);  // paused ones go as well
    engine.scene.Destroy(object);
    engine.RunFrames(2);
    EXPECT_FALSE(tween.IsActive());
    // A handle that is neither active nor complete tells a lost target from a finished tween.
    EXPECT_FALSE(tween.IsComplete());
    EXPECT_EQ(engine.tweens.activeCount(), 0u);
}

TEST_F(TweenTest, ZeroDurationCompletesAtTheFirstAdvance) {
    // Elapsed time divided by a zero duration gives no usable progress, so this case must go
    // straight to the end value.
    TweenHandle tween = engine.tweens.LocalScale(object, glm::vec3(0.0f), 0.0f);
    engine.RunFrame();
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_EQ(object.transform.localScale(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace stackyard

/*
 * Exercises a per-scene claim that one component of each type can hold. Creating a Keeper tries
 * the claim through the scene, and the outcome decides whether its object stays. The tests then
 * look up the holder before and after frames, because destroyed objects leave only when a frame
 * runs, and they use two engines to show that claims don't cross scenes.
 */
#include <gtest/gtest.h>

#include "platform/scene/ComponentType.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

// Claims "the one Keeper" of its scene as it is created; a second one
// removes its own object, as the game's managers do.
class Keeper : public Component {
    STACKYARD_COMPONENT(Keeper)
public:
    bool won = false;
    void OnCreate() override {
        won = scene().ClaimTheOne(*this);
        if (!won) {
            // Destruction waits for the end of a frame, so the test can still read `won` on the
            // refused Keeper until it calls RunFrame.
            scene().Destroy(sceneObject());
        }
    }
    static void Describe(Describer<Keeper>&) {}
};

class Other : public Component {
    STACKYARD_COMPONENT(Other)
public:
    static void Describe(Describer<Other>&) {}
};

TEST(OneOfAKind, TheFirstClaimHoldsASecondInTheSameSceneRemovesItselfAndTheClaimFreesOnDestroy) {
    Engine engine;
    EXPECT_EQ(engine.scene.TheOne<Keeper>(), nullptr);
    // The new object is active, so OnCreate has run and `won` is settled by the time
    // AttachComponent returns.
    Keeper& first = engine.scene.CreateObject("first").AttachComponent<Keeper>();
    Keeper& second = engine.scene.CreateObject("second").AttachComponent<Keeper>();
    EXPECT_TRUE(first.won);
    EXPECT_FALSE(second.won);
    EXPECT_EQ(engine.scene.TheOne<Keeper>(), &first);
    EXPECT_EQ(engine.scene.TheOne<Other>(), nullptr) << "each kind has its own claim";
    engine.RunFrame();
    EXPECT_EQ(engine.scene.Find("second"), nullptr);
    EXPECT_EQ(engine.scene.TheOne<Keeper>(), &first) << "a refused claim changes nothing";

    engine.scene.Destroy(first.sceneObject());
    engine.RunFrame();
    EXPECT_EQ(engine.scene.TheOne<Keeper>(), nullptr);
    Keeper& third = engine.scene.CreateObject("third").AttachComponent<Keeper>();
    EXPECT_TRUE(third.won) << "the claim freed itself with its holder";
    EXPECT_EQ(engine.scene.TheOne<Keeper>(), &third);
}

TEST(OneOfAKind, EachSceneHasItsOwn) {
    Engine a;
    Engine b;
    Keeper& inA = a.scene.CreateObject("keeper").AttachComponent<Keeper>();
    Keeper& inB = b.scene.CreateObject("keeper").AttachComponent<Keeper>();
    EXPECT_TRUE(inA.won);
    EXPECT_TRUE(inB.won);
    EXPECT_EQ(a.scene.TheOne<Keeper>(), &inA);
    EXPECT_EQ(b.scene.TheOne<Keeper>(), &inB);
}

}  // namespace
}  // namespace stackyard

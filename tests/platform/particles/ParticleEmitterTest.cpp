/*
 * Bursts and trails are started on a ParticleEmitter, time is moved on either by direct Advance
 * calls or by the engine's frame loop, and the surviving particles are compared with hand-worked
 * numbers. The fixture keeps its object inactive while the emitter is set up, so a test changes
 * fields first and activates the object afterwards. The last two tests stand apart from the
 * fixture: one reads the messages that Check gives for bad settings, the other collects a
 * RenderList from a scene and looks at what was listed.
 */
#include <gmock/gmock.h>

#include <vector>

#include "platform/particles/ParticleEmitter.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/RenderList.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

class ParticleEmitterTest : public ::testing::Test {
protected:
    // Inactive before the emitter is attached, so that a burst on activation waits until the test
    // has set its fields.
    ParticleEmitterTest() : object(engine.scene.CreateObject("Effect")) {
        object.SetActiveFlag(false);
        emitter = &object.AttachComponent<ParticleEmitter>();
        emitter->speed = 2.0f;
        emitter->lifetime = 1.0f;
        // Without jitter each particle lives exactly 1 s, which lets the tests time the deaths.
        emitter->lifetimeJitter = 0.0f;
    }
    // Copies the positions in particle order, so a snapshot outlives later steps and two of them
    // compare exactly.
    std::vector<glm::vec3> Positions() const {
        std::vector<glm::vec3> at;
        for (const Particle& p : emitter->particles()) {
            at.push_back(p.position);
        }
        return at;
    }
    // Declared before object, because members are initialized in this order and object is created
    // in this engine's scene.
    Engine engine;
    SceneObject& object;
    ParticleEmitter* emitter;
};

TEST_F(ParticleEmitterTest, ABurstFliesOutFallsAndDiesAtItsLifetime) {
    emitter->gravity = 10.0f;
    emitter->spread = 30.0f;
    emitter->maxParticles = 12;
    object.SetActiveFlag(true);
    emitter->BurstAt({1, 2, 3}, 20);
    ASSERT_EQ(emitter->particles().size(), 12u);  // the cap holds
    for (const Particle& p : emitter->particles()) {
        EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
        // The lowest upward speed accepted is half of speed 2 at the rim of the 30-degree cone: 1
        // * cos 30, about 0.87.
        EXPECT_GT(p.velocity.y, 2.0f * 0.5f * std::cos(glm::radians(30.0f)) - 1e-4f);
    }
    // Half a second at gravity 10 takes 5 m/s off the upward speed, well over the set speed of 2.
    emitter->Advance(0.5f);
    for (const Particle& p : emitter->particles()) {
        EXPECT_LT(p.velocity.y, 0.0f);  // gravity has turned every one of them
    }
    EXPECT_EQ(emitter->particles().size(), 12u);
    // Brings the age to 1.01 s, just past the lifetime.
    emitter->Advance(0.51f);
    EXPECT_TRUE(emitter->particles().empty());
}

TEST_F(ParticleEmitterTest, TheSameSeedScattersTheSameWayAndTheEnginesRandomIsUntouched) {
    object.SetActiveFlag(true);
    engine.random.Seed(5);
    // The first value after seed 5. Had the burst drawn from the engine's generator, the value
    // read after reseeding would be a later one.
    const float reference = engine.random.Value();
    engine.random.Seed(5);
    emitter->BurstAt({0, 0, 0}, 6);
    emitter->Advance(0.1f);
    EXPECT_EQ(engine.random.Value(), reference);

    // The twin gets the fixture's three settings and keeps the defaults for the rest. It is
    // created later and attached while active, neither of which may alter the scatter.
    SceneObject& twin = engine.scene.CreateObject("Twin");
    auto& other = twin.AttachComponent<ParticleEmitter>();
    other.speed = 2.0f;
    other.lifetime = 1.0f;
    other.lifetimeJitter = 0.0f;
    other.BurstAt({0, 0, 0}, 6);
    other.Advance(0.1f);
    std::vector<glm::vec3> twinAt;
    for (const Particle& p : other.particles()) {
        twinAt.push_back(p.position);
    }
    EXPECT_EQ(Positions(), twinAt);
}

TEST_F(ParticleEmitterTest, ATrailEmitsByTheMetreOnlyWhileMovingAndEmitting) {
    emitter->perMetre = 3.0f;
    // With no burst, any particle that appears comes from the trail.
    emitter->burstCount = 0;
    object.SetActiveFlag(true);
    emitter->Advance(0.1f);  // the first step only notes where it stands
    emitter->Advance(0.1f);
    EXPECT_TRUE(emitter->particles().empty());  // standing still
    // 2 m at 3 per metre makes 6 particles.
    object.transform.SetPosition({0, 0, 2});
    emitter->Advance(0.1f);
    EXPECT_EQ(emitter->particles().size(), 6u);
    // Another 2 m would make 12 if the trail still ran; the first six are too young to have died.
    emitter->emitting = false;
    object.transform.SetPosition({0, 0, 4});
    emitter->Advance(0.1f);
    EXPECT_EQ(emitter->particles().size(), 6u);
}

TEST_F(ParticleEmitterTest, ABurstOnActivationAndTheFrameLoopAdvanceIt) {
    emitter->burstOnActivate = true;
    emitter->burstCount = 5;
    object.SetActiveFlag(true);
    // The burst happens inside SetActiveFlag, before any frame has run.
    EXPECT_EQ(emitter->particles().size(), 5u);
    engine.RunFrames(61);  // a little over the one-second lifetime
    EXPECT_TRUE(emitter->particles().empty());

    // Idle frames in between: a later burst flies on and dies the same way.
    engine.RunFrames(5);
    emitter->BurstAt({0, 0, 0}, 3);
    const std::vector<glm::vec3> born = Positions();
    engine.RunFrame();
    EXPECT_NE(Positions(), born);
    // With the single frame above this makes 61 again, the span that outlived the first burst.
    engine.RunFrames(60);
    EXPECT_TRUE(emitter->particles().empty());

    // A trail switched on while idle emits as the object moves.
    emitter->perMetre = 3.0f;
    // Gives the trail a place to measure from before the object moves 1 m, which then yields 3
    // particles.
    engine.RunFrame();
    object.transform.SetPosition({0, 0, 1});
    engine.RunFrame();
    EXPECT_EQ(emitter->particles().size(), 3u);
}

TEST_F(ParticleEmitterTest, SizesGrowAndColoursFadeOverTheLastThird) {
    emitter->startSize = 0.2f;
    emitter->endSize = 0.6f;
    emitter->colors = {{1, 0, 0, 1}};
    object.SetActiveFlag(true);
    emitter->BurstAt({0, 0, 0}, 1);
    const Particle& p = emitter->particles()[0];
    EXPECT_FLOAT_EQ(emitter->SizeOf(p), 0.2f);
    EXPECT_EQ(emitter->ColorOf(p), (Color{1, 0, 0, 1}));
    emitter->Advance(0.5f);
    // Halfway through life the size is halfway too: 0.2 + 0.5 * (0.6 - 0.2) = 0.4. The particle is
    // looked up again, so nothing depends on p still referring to it after Advance.
    EXPECT_FLOAT_EQ(emitter->SizeOf(emitter->particles()[0]), 0.4f);
    EXPECT_FLOAT_EQ(emitter->ColorOf(emitter->particles()[0]).a, 1.0f);
    // At age 0.9 a tenth of the life is left out of the final third: 0.1 / (1/3) = 0.3.
    emitter->Advance(0.4f);
    EXPECT_NEAR(emitter->ColorOf(emitter->particles()[0]).a, 0.3f, 1e-4f);
}

TEST(ParticleChecksTest, AuthoredValuesOutOfRangeAreNamed) {
    struct Case {
        void (*change)(ParticleEmitter&);
        const char* says;
    };
    const Case cases[] = {
        {[](ParticleEmitter& e) { e.mesh = "Star"; }, "unknown primitive \"Star\""},
        {[](ParticleEmitter& e) { e.lifetime = 0.0f; }, "lifetime 0 is not above 0"},
        {[](ParticleEmitter& e) { e.perMetre = -1.0f; }, "perMetre -1 is below 0"},
        {[](ParticleEmitter& e) { e.speedJitter = 1.5f; }, "speedJitter 1.5 is outside 0 to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        Engine engine;
        SceneObject& object = engine.scene.CreateObject("Effect");
        object.SetActiveFlag(false);
        auto& emitter = object.AttachComponent<ParticleEmitter>();
        // The untouched emitter has to pass first, so that the single error found later is due to
        // the change.
        AuthoredCheck clean;
        emitter.Check(clean);
        EXPECT_TRUE(clean.ok());
        c.change(emitter);
        AuthoredCheck check;
        emitter.Check(check);
        // Asserted, not just expected, because the next line reads the first element.
        ASSERT_EQ(check.errors().size(), 1u);
        EXPECT_THAT(check.errors()[0], ::testing::HasSubstr(c.says));
    }
}

TEST(RenderListEffectsTest, ListsLiveParticlesOfActiveEmittersAndShadowsOnTheGround) {
    Engine engine;
    SceneObject& effect = engine.scene.CreateObject("Effect");
    auto& emitter = effect.AttachComponent<ParticleEmitter>();
    emitter.mesh = "Sphere";
    emitter.startSize = 0.5f;
    emitter.BurstAt({0, 1, 0}, 3);
    SceneObject& hidden = engine.scene.CreateObject("Hidden");
    // Its four particles exist before the object goes inactive, so a list of 3 motes shows that
    // they were left out.
    hidden.AttachComponent<ParticleEmitter>().BurstAt({0, 0, 0}, 4);
    hidden.SetActiveFlag(false);

    SceneObject& prop = engine.scene.CreateObject("Prop");
    prop.transform.SetPosition({2, 0.22f, 5});
    prop.transform.SetLocalScale({0.8f, 0.4f, 0.5f});
    auto& shadow = prop.AttachComponent<BlobShadow>();
    shadow.radius = 0.5f;
    // The lift is added unscaled: 0.22 - 0.2 = 0.02, whatever the prop's y scale of 0.4.
    shadow.lift = -0.2f;
    SceneObject& gone = engine.scene.CreateObject("Gone");
    gone.AttachComponent<BlobShadow>();
    gone.transform.SetLocalScale(glm::vec3(0.0f));  // shrunk away: no shadow

    const RenderList list = RenderList::Collect(engine.scene);
    ASSERT_EQ(list.motes.size(), 3u);
    EXPECT_EQ(list.motes[0].mesh, PrimitiveMesh::Sphere);
    // Column 3 of the world matrix is the translation. No time has passed, so the particle is
    // still at the burst point and at its start size, which is the length of column 0.
    EXPECT_EQ(glm::vec3(list.motes[0].world[3]), glm::vec3(0, 1, 0));
    EXPECT_NEAR(glm::length(glm::vec3(list.motes[0].world[0])), 0.5f, 1e-5f);
    ASSERT_EQ(list.shadows.size(), 1u);
    EXPECT_NEAR(list.shadows[0].center.y, 0.02f, 1e-5f);
    EXPECT_FLOAT_EQ(list.shadows[0].center.x, 2.0f);
    // 0.5 * 0.8 = 0.4; the z scale would have given 0.25.
    EXPECT_FLOAT_EQ(list.shadows[0].radius, 0.4f);  // the wider of x and z
}

}  // namespace
}  // namespace stackyard

/*
 * Checks how events reach their listeners and how shared parts are found, both kept per engine. An
 * EventEar registers with its engine's GameEvents on creation and appends what it hears to a
 * vector the test owns, so order and repeats show in a plain comparison of strings. Delivery
 * happens inside Send, so the log is read straight after it, while a destroyed object gets a frame
 * to go first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/events/GameEvents.h"
#include "game/events/PartBoard.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Engine.h"

namespace stackyard {

// Writes what it hears into a shared log, as "name:kind".
class EventEar : public Component, public GameEventListener {
    STACKYARD_COMPONENT(EventEar)
public:
    // Borrowed from the test, which must keep the vector alive while events can still arrive. Null
    // means the ear listens without writing, as the one on Owner does.
    std::vector<std::string>* heard = nullptr;
    std::function<void(const GameEvent&)> then;

    void OnCreate() override { GameEvents::Of(engine()).Listen(*this); }
    void OnGameEvent(const GameEvent& event) override {
        if (heard) {
            heard->push_back(sceneObject().name + ":" +
                             std::to_string(static_cast<int>(event.kind)));
        }
        // The entry is written before this runs, so an event sent from the callback is logged
        // after the one that caused it.
        if (then) {
            then(event);
        }
    }
};

namespace {

using Kind = GameEvent::Kind;

EventEar& Ear(Engine& engine, const std::string& name, std::vector<std::string>& heard) {
    auto& ear = engine.scene.CreateObject(name).AttachComponent<EventEar>();
    ear.heard = &heard;
    return ear;
}

std::string Heard(const std::string& name, Kind kind) {
    return name + ":" + std::to_string(static_cast<int>(kind));
}

TEST(GameEvents, ListenersHearEachEventOnceInTheOrderTheyWereCreatedUntilDestroyed) {
    Engine engine;
    std::vector<std::string> heard;
    // Created as b, a, c, so a delivery sorted by name would fail the comparison.
    Ear(engine, "b", heard);
    EventEar& second = Ear(engine, "a", heard);
    Ear(engine, "c", heard);
    GameEvents::Send(engine, {.kind = Kind::Misfit});
    EXPECT_EQ(heard, (std::vector<std::string>{Heard("b", Kind::Misfit), Heard("a", Kind::Misfit),
                                               Heard("c", Kind::Misfit)}));

    heard.clear();
    engine.scene.Destroy(second.sceneObject());
    engine.RunFrame();
    GameEvents::Send(engine, {.kind = Kind::GateFilled});
    EXPECT_EQ(heard, (std::vector<std::string>{Heard("b", Kind::GateFilled),
                                               Heard("c", Kind::GateFilled)}));
}

TEST(GameEvents, AnEventSentWhileOneIsToldReachesEveryoneAndANewListenerWaitsForTheNext) {
    Engine engine;
    std::vector<std::string> heard;
    EventEar& first = Ear(engine, "first", heard);
    Ear(engine, "second", heard);
    first.then = [&](const GameEvent& event) {
        // Without this check the nested CoinsEarned, which comes back to this same ear, would send
        // another without end. The nested send finishes before Misfit goes on, so the second ear
        // hears CoinsEarned first.
        if (event.kind == Kind::Misfit) {
            GameEvents::Send(engine, {.kind = Kind::CoinsEarned});
            Ear(engine, "late", heard);
        }
    };
    GameEvents::Send(engine, {.kind = Kind::Misfit});
    EXPECT_EQ(heard, (std::vector<std::string>{
                         Heard("first", Kind::Misfit), Heard("first", Kind::CoinsEarned),
                         Heard("second", Kind::CoinsEarned), Heard("second", Kind::Misfit)}));

    heard.clear();
    first.then = nullptr;
    GameEvents::Send(engine, {.kind = Kind::LevelStarted});
    EXPECT_EQ(heard, (std::vector<std::string>{Heard("first", Kind::LevelStarted),
                                               Heard("second", Kind::LevelStarted),
                                               Heard("late", Kind::LevelStarted)}));
}

TEST(GameEvents, TwoEnginesKeepTheirEventsAndPartsApart) {
    Engine one;
    Engine two;
    std::vector<std::string> heard;
    Ear(one, "one", heard);
    GameEvents::Send(two, {.kind = Kind::Misfit});
    EXPECT_TRUE(heard.empty());

    struct Tally {
        int count = 0;
    };
    EXPECT_EQ(PartBoard::Find<Tally>(one), nullptr);  // nothing offered yet
    Tally tally;
    SceneObject& owner = one.scene.CreateObject("Owner");
    auto& holder = owner.AttachComponent<EventEar>();
    PartBoard::Of(one).Offer<Tally>(holder, tally);
    EXPECT_EQ(PartBoard::Find<Tally>(one), &tally);
    EXPECT_EQ(PartBoard::Find<Tally>(two), nullptr);

    // The part goes with its owner.
    one.scene.Destroy(owner);
    one.RunFrame();
    // The tally is still alive on the test's stack, so null shows that the board dropped its entry
    // along with the holder.
    EXPECT_EQ(PartBoard::Find<Tally>(one), nullptr);
}

}  // namespace
}  // namespace stackyard

#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/events/GameEvents.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiBox.h"

namespace stackyard {

// Coins earned in the world fly to the coin counter, and the counter counts
// up as they land. A flight is one of the `flights` widgets (a coin and its
// "+10"), anchored at the bottom-left of a widget covering the screen: it
// starts where the world point shows on the screen and arcs `rise` canvas
// units up on its way to `target` in `flightSeconds`. The counter (`counter`,
// the coin label) shows the balance less what is still in the air, and
// climbs to it over `countSeconds` once a flight lands; spending shows at
// once. Coins earned fly as they are paid (once the level is decided they
// only count up); the canvas writes the balance through ShowBalance.
class CoinFlights : public Component, public GameEventListener {
    STACKYARD_COMPONENT(CoinFlights)
public:
    Ref<RichText> counter;
    Ref<UiBox> target;
    std::vector<Ref<SceneObject>> flights;
    float flightSeconds = 0.8f;
    float countSeconds = 0.4f;
    float rise = 90.0f;

    // Sends `amount` coins from `world` to the counter; with every flight in
    // the air already, the counter simply counts up.
    void Launch(glm::vec3 world, int amount);
    // The balance to show once the coins in the air have landed.
    void ShowBalance(int balance);
    int inAir() const { return inAir_; }
    int shown() const { return static_cast<int>(shown_); }

    void OnCreate() override;
    void OnGameEvent(const GameEvent& event) override;
    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<CoinFlights>& d) {
        d.Field("counter", &CoinFlights::counter)
            .Required("the coin label it counts up")
            .Field("target", &CoinFlights::target)
            .Required("the widget the coins fly to")
            .Field("flights", &CoinFlights::flights)
            .Field("flightSeconds", &CoinFlights::flightSeconds)
            .Field("countSeconds", &CoinFlights::countSeconds)
            .Field("rise", &CoinFlights::rise);
    }

private:
    struct Flight {
        Ref<SceneObject> widget;
        glm::vec2 from{0.0f};  // screen pixels
        double age = 0.0;
        int amount = 0;
    };
    void Write();
    void Land(int amount);
    // Puts a flight where its age says; false once it has arrived.
    bool Move(Flight& flight) const;

    std::vector<Flight> inFlight_;
    int balance_ = 0;
    int inAir_ = 0;
    double shown_ = 0.0;
    double rate_ = 0.0;  // coins a second while counting up
    bool known_ = false;
    bool decided_ = false;
    // The counter's words for wordedCount_.
    bool worded_ = false;
    long long wordedCount_ = 0;
    std::string words_;
};

}  // namespace stackyard

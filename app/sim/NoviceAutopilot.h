#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "app/sim/InputDriver.h"
#include "app/sim/VirtualFinger.h"
#include "game/view/GameView.h"
#include "platform/services/Random.h"

namespace stackyard::app {

// Plays as a first-time player does, from what the screen shows alone (read
// through GameView): it sees 0.4 s late, steers with a shaky finger, reads the
// sign over its house and walks straight to the nearest zone of the kind the
// sign asks for first, takes what stands there until it holds as many as the
// sign asks for in a row (or the zone is empty, or it is full), and carries
// that home. It plans no load for the house's top-first order and never waits
// by an empty zone. Between levels it taps next level, retry or tap to play,
// and buys nothing. Its noise comes from its own source seeded by the run's
// seed, so the game's own draws stay as they are.
class NoviceAutopilot : public InputDriver {
public:
    explicit NoviceAutopilot(uint64_t seed);

    void BeforeFrame(Engine& engine) override;

    static constexpr double kReaction = 0.4;            // seconds from seeing to acting
    static constexpr double kLookEvery = 0.1;           // seconds between two looks
    static constexpr float kSteerNoiseDegrees = 12.0f;  // spread of the finger's aim
    static constexpr double kTapAfter = 1.0;            // seconds to find a button
    static constexpr float kDragPixels = 110.0f;

private:
    // A kind as the screen tells it: a material, or a paint's colour.
    struct Kind {
        int value = -1;
        bool paint = false;
        bool operator==(const Kind&) const = default;
    };
    struct Zone {
        Kind kind;
        glm::vec2 position{0.0f};
        std::vector<glm::vec2> props;  // standing on it
    };
    // What one look at the screen took in (ground positions are x, z).
    struct Look {
        double time = 0.0;
        bool playing = false;
        bool hasPlayer = false;
        glm::vec2 position{0.0f};
        int carried = 0;
        int capacity = 0;
        float tank = 0.0f;
        std::vector<Kind> needs;  // the sign: the next kinds, first taken first
        int needsLeft = 0;
        bool hasHouse = false;
        glm::vec2 house{0.0f};
        std::optional<glm::vec2> onward;
        std::vector<Zone> zones;  // the zones of the player's floor
    };
    struct Goal {
        glm::vec2 at{0.0f};
        bool home = false;  // carrying to the house (stand in it, let go)
    };
    // Takes a look into `look`, reusing its lists.
    void Take(const Engine& engine, Look& look);
    const GameView& View(const Engine& engine);
    // What the look from kReaction ago says to do next.
    std::optional<Goal> Decide(const Look& seen);
    // Steers toward the goal from where the player is now.
    void Play(Engine& engine);
    void TapButtons(Engine& engine);
    void Hold(Engine& engine, glm::vec2 drag);
    void Release(Engine& engine);
    float Gaussian();

    // The view read through, and what its reads saw: kept, so that looking
    // every frame allocates nothing once warmed up.
    std::optional<GameView> view_;
    const Engine* viewed_ = nullptr;
    GameView::Carrier playerSeen_;
    GameView::Gate houseSeen_;
    std::vector<GameView::Zone> zonesSeen_;
    Random random_;
    std::deque<Look> seen_;  // looks, oldest first
    double nextLook_ = 0.0;
    std::optional<Goal> goal_;
    std::optional<Kind> zoneKind_;  // the kind being fetched
    glm::vec2 zoneAt_{0.0f};
    VirtualFinger finger_{kDragPixels};
    float aimError_ = 0.0f;  // radians, drawn afresh at each look
    bool tapPending_ = false;
    glm::vec2 tapAt_{0.0f};
    double menuSince_ = -1.0;
    glm::vec2 lastPosition_{0.0f};
    double stillSince_ = 0.0;
    double sidestepUntil_ = -1.0;
    float sidestepSign_ = 1.0f;
};

}  // namespace stackyard::app

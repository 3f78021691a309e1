#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "app/sim/InputDriver.h"
#include "app/sim/PlayerModel.h"
#include "app/sim/VirtualFinger.h"
#include "game/view/GameView.h"
#include "platform/services/Random.h"

namespace stackyard::app {

// Plays as a person does, from what the screen shows alone (read through
// GameView), with the habits of a PlayerModel: it sees `reaction` late, steers
// with a thumb whose aim wanders and that now and then lifts and lands again,
// takes in the zones within sight (remembering those seen before), reads the
// sign over its house and walks to the nearest zone of the kind it wants,
// takes what stands there until it holds the load its habit asks for (or the
// zone is empty, or it is full) and carries that home. One who knows the stack
// rule plans a load of several kinds in the house's order, the kind needed
// last fetched first; one who does not fetches the sign's first kind alone.
// It never waits by an empty zone. Between levels it taps next level, retry,
// tap to play or the versus panels' buttons, and buys nothing. Its noise comes
// from its own source seeded by the run's seed, so the game's own draws stay
// as they are.
class PlayerAutopilot : public InputDriver {
public:
    PlayerAutopilot(const PlayerModel& model, uint64_t seed);

    void BeforeFrame(Engine& engine) override;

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
        bool inSight = true;           // else remembered: what stands on it is not known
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
        std::vector<int> stack;   // the load's kinds, bottom up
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
    // What the look from `reaction` ago says to do next.
    std::optional<Goal> Decide(const Look& seen);
    // Steers toward the goal from where the player is now.
    void Play(Engine& engine);
    void TapButtons(Engine& engine);
    void Hold(Engine& engine, glm::vec2 drag);
    void Release(Engine& engine);
    float Gaussian();
    // The kind to fetch next for a load planned in the house's order; nullopt
    // once the load is whole.
    std::optional<Kind> NextOfPlannedLoad(const Look& seen, int want) const;
    // Where to walk when no zone of the kind wanted has been seen yet.
    Goal Explore(const Look& seen);

    // The view read through, and what its reads saw: kept, so that looking
    // every frame allocates nothing once warmed up.
    std::optional<GameView> view_;
    const Engine* viewed_ = nullptr;
    GameView::Carrier playerSeen_;
    GameView::Gate houseSeen_;
    std::vector<GameView::Zone> zonesSeen_;
    PlayerModel model_;
    Random random_;
    std::deque<Look> seen_;  // looks, oldest first
    double nextLook_ = 0.0;
    std::optional<Goal> goal_;
    std::optional<Kind> zoneKind_;  // the kind being fetched
    glm::vec2 zoneAt_{0.0f};
    VirtualFinger finger_;
    float aimError_ = 0.0f;  // radians, drawn afresh at each look
    float drift_ = 0.0f;     // radians: the slow part of the thumb's error
    bool tapPending_ = false;
    glm::vec2 tapAt_{0.0f};
    double menuSince_ = -1.0;
    glm::vec2 lastPosition_{0.0f};
    double stillSince_ = 0.0;
    double sidestepUntil_ = -1.0;
    float sidestepSign_ = 1.0f;
    double thumbUpUntil_ = -1.0;    // lifted mid-run until then
    glm::vec2 progressGoal_{0.0f};  // the goal walked to, the nearest it came and when
    float progressBest_ = 0.0f;
    double progressSince_ = 0.0;
    double backOffUntil_ = -1.0;
    int walksRound_ = 0;  // tries in a row to get round something
    struct Known {
        Kind kind;
        glm::vec2 position{0.0f};
    };
    std::vector<Known> known_;  // zones seen within sight, for a model that sees so far
    std::optional<glm::vec2> exploreTo_;
    double exploreSince_ = 0.0;
};

}  // namespace stackyard::app

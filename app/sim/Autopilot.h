#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "app/sim/InputDriver.h"
#include "app/sim/VirtualFinger.h"
#include "game/view/GameView.h"
#include "platform/scene/Ref.h"

namespace stackyard {
class Camera;
}  // namespace stackyard

namespace stackyard::app {

// Plays the game through the pointer alone, as a person would. Between levels
// it taps what the canvas shows: next level or retry, a shop boost the coins
// pay for, then tap to play. In a level it holds a finger down and drags
// toward what the player's gate needs: it plans each load from the pieces left
// (the gate takes the top of the stack first, so the last piece of a load is
// fetched first), walks to the nearest prop of the kind wanted, round the
// zones and its own gate, and into the gate once the load is complete; past
// a finished gate it heads for the next floor. It reads the scene but never
// changes it (it reads the game through GameView alone), and has its own small random source so it
// never draws from the game's.
class Autopilot : public InputDriver {
public:
    explicit Autopilot(uint64_t seed = 1) : wobble_(seed * 2654435761u + 1) {}

    void BeforeFrame(Engine& engine) override;

    // How far the drag goes from where the finger went down, in pixels.
    static constexpr float kDragPixels = 120.0f;

private:
    bool TapButtons(Engine& engine, const GameView& view);
    // This frame chooses what to fetch and the way there (steering follows
    // every frame).
    bool thinksNow(const Engine& engine) const;
    void Steer(Engine& engine, const GameView& view);
    // Reads the player's gate into gateSeen_; false when it has none.
    bool ReadGate(const GameView& view);
    std::optional<glm::vec3> ChooseTarget(Engine& engine, const GameView& view,
                                          const GameView::Carrier& player,
                                          const GameView::Gate& gate);
    // Where to head (x, z) on the way from `from` to `to`, round the zones and
    // (when given) the player's own gate.
    glm::vec2 Detour(const GameView& view, glm::vec2 from, glm::vec2 to,
                     const GameView::Gate* ownGate);
    // The main camera's heading in degrees.
    float CameraYaw(Engine& engine, const GameView& view);
    struct ZoneCircle {
        Ref<const SceneObject> zone;
        glm::vec2 centre;
        float radius;
    };
    // The circle (x, z) round the points, `margin` wider; radius 0 for none.
    static ZoneCircle CircleAround(const std::vector<glm::vec3>& points, float margin);
    // The circle round the player's own gate: its pieces and its trigger
    // volume (`gate` read with them when it is a gate not seen before).
    const ZoneCircle& GateCircle(const GameView& view, const GameView::Gate& gate);
    // The zones' circles, worked out again when the zones in `zones` (read
    // without their slots) are not those they were worked out for.
    const std::vector<ZoneCircle>& ZoneCircles(const GameView& view,
                                               const std::vector<GameView::Zone>& zones);
    void Hold(Engine& engine, glm::vec2 direction);
    void Release(Engine& engine);
    float Wobble();

    VirtualFinger finger_{kDragPixels};
    bool tapPending_ = false;
    glm::vec2 tapAt_{0.0f};
    double nextTap_ = 0.0;
    double nextVersusLook_ = 0.0;
    // Getting unstuck: where the player was, since when, and a sideways detour.
    glm::vec3 lastPosition_{0.0f};
    double stillSince_ = 0.0;
    double detourUntil_ = -1.0;
    float detourSign_ = 1.0f;
    double waitingSince_ = -1.0;     // since when no prop of the wanted kind was out
    Ref<const SceneObject> chosen_;  // the prop being walked to
    Ref<Camera> camera_;
    // What the last read saw: kept, so that reading every frame allocates nothing.
    std::optional<GameView> view_;
    const Engine* viewed_ = nullptr;
    GameView::Carrier playerSeen_;
    GameView::Gate gateSeen_;
    GameView::Gate gateWithPieces_;
    std::vector<GameView::Prop> propsSeen_;
    std::vector<GameView::Zone> zonesSeen_;
    std::vector<GameView::Zone> zonesWithSlots_;
    std::vector<GameView::Button> buttonsSeen_;
    std::vector<std::pair<glm::vec2, float>> obstacles_;
    std::vector<ZoneCircle> zones_;
    Ref<const SceneObject> gate_;
    ZoneCircle gateCircle_{nullptr, glm::vec2(0.0f), 0.0f};
    bool thought_ = false;
    std::optional<glm::vec3> target_;
    glm::vec3 waypoint_{0.0f};
    uint64_t wobble_;
};

}  // namespace stackyard::app

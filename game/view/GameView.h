#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/generic/Heading.h"
#include "platform/scene/Ref.h"

namespace stackyard {

class Camera;
class Engine;
class SceneObject;

// The game as a player sees it, read-only: the level's phase, number and the
// coins, the player's character and its load, the gates and what they need
// next, the props and supply zones, and the buttons on the screen. The
// simulator, its autopilots, the bot protocol and other hosts read the game
// through this alone, so the game's rules stay in the game. Each call reads the scene as it is now;
// the handles in the views serve to tell objects apart and see whether they still live.
//
// A host that reads every frame keeps one GameView and uses the Read forms:
// they fill views the host keeps (their lists keep their capacity, so a
// warmed-up read allocates nothing) and work out only the parts asked for.
class GameView {
public:
    explicit GameView(const Engine& engine) : engine_(engine) {}

    struct Carrier {
        Ref<const SceneObject> object;
        glm::vec3 position{0.0f};
        float heading = 0.0f;  // degrees about the vertical
        int index = 0;         // the index of its gate
        int floor = 0;
        bool paint = false;       // its gate is a paint gate
        bool inside = false;      // in its gate's trigger volume
        bool finishing = false;   // past the finish line: input no longer counts
        float tankLevel = 0.0f;   // paint carried
        bool tankFull = false;    // a further paint would be used up
        std::vector<int> paints;  // colour index of each carried paint, as collected
        // Material kind of each occupied slot, bottom up: the last is the top,
        // the first to go into the gate.
        std::vector<int> stack;
        // What is carried in the order it would go into the gate: the stack's
        // top first, or on a paint gate the paint collected last first.
        std::vector<int> nextOut;
        int carried = 0;       // paints carried, or occupied slots
        int slotCount = 0;     // stack slots on the body
        int collectLimit = 0;  // occupied slots at which it stops taking material
    };
    struct TriggerBox {
        glm::vec3 centre{0.0f};
        glm::vec3 halfExtents{0.0f};  // in world units
    };
    struct Gate {
        Ref<const SceneObject> object;
        int index = 0;
        bool paint = false;
        bool players = false;  // the player's own gate
        glm::vec3 position{0.0f};
        // Kinds (colour indices on a paint gate) of the pieces still to fill,
        // in the order the gate fills them.
        std::vector<int> needed;
        int placed = 0;  // pieces filled (painted, on a paint gate)
        int total = 0;
        std::vector<glm::vec3> piecePositions;
        std::vector<TriggerBox> triggers;
        std::optional<glm::vec3> onward;  // where the way to the next floor starts
        bool delivering = false;          // a delivery into it is running
    };
    struct Prop {
        Ref<const SceneObject> object;
        glm::vec3 position{0.0f};
        int kind = -1;  // material kind, or colour index of a paint
        bool paint = false;
        int floor = 0;
    };
    struct Zone {
        Ref<const SceneObject> object;
        glm::vec3 position{0.0f};
        int kind = 0;    // material kind it supplies
        int colour = 0;  // colour index, for paint
        bool active = false;
        std::vector<glm::vec3> slotPositions;
        std::vector<glm::vec3> props;  // where its props stand now, not being taken
        int floor = -1;                // the floor its props are on; -1 before it has any
    };
    struct Button {
        enum class Role { NextLevel, Retry, Shop, TapToPlay, Other };
        Role role = Role::TapToPlay;
        std::string name;
        int price = 0;      // shop buttons
        bool used = false;  // a shop boost already bought
        // Shown, on top and interactable: a tap at `centre` (screen pixels,
        // bottom-left origin) would press it now.
        bool pressable = false;
        glm::vec2 centre{0.0f};
    };

    // The parts of a view a Read works out beyond its plain fields; those not
    // asked for are left empty (heading and carried 0).
    enum Part : unsigned {
        kHeading = 1u << 0,    // Carrier::heading
        kLoad = 1u << 1,       // Carrier::paints, stack, nextOut, carried
        kPieces = 1u << 2,     // Gate::piecePositions, triggers
        kSlots = 1u << 3,      // Zone::slotPositions
        kZoneProps = 1u << 4,  // Zone::props, floor
        kAllParts = ~0u,
    };
    // Which props a read lists: those on `floor` of the paint or material
    // side, and of `kind` (colour index for paint) unless it is negative.
    struct PropFilter {
        int floor = 0;
        bool paint = false;
        int kind = -1;
    };

    // Where the game is: the menu before tap to play, the countdown, the level
    // being played, or the finish panel of a complete or failed level; in
    // versus mode also the wait for the opponent with its 3-2-1, and the
    // winner panel (over the finish panel, which shows once it is closed).
    // Decided: the level's outcome is in and the deciding house is on show;
    // the finish panel (or the versus winner panel) follows.
    enum class Phase {
        Menu,
        Countdown,
        Playing,
        Decided,
        Complete,
        Failed,
        VersusWait,
        VersusWinner
    };

    // The level is being played (the game's running flag).
    bool running() const;
    Phase phase() const;
    // The level as its badge shows it (the stored level plus one); 0 before
    // the game has started.
    int levelNumber() const;
    int coins() const;
    // The main camera's heading in degrees: a drag of (dx, dy) on the screen
    // heads toward world (dx c + dy s, -dx s + dy c), c and s of it.
    float cameraYaw() const;
    // The same for a camera the host found and keeps; 0 for none.
    float cameraYaw(const Camera* camera) const;
    std::optional<Carrier> player() const;
    // The gates of the level, in the order they registered.
    std::vector<Gate> gates() const;
    // The player's own gate.
    std::optional<Gate> playerGate() const;
    // Props a carrier could take now: shown, not being taken.
    std::vector<Prop> props() const;
    std::vector<Zone> zones() const;
    // Next level, retry, the shop's buttons, tap to play, in that order.
    std::vector<Button> buttons() const;
    // Every button a tap would press now, in scene order, with its role (Other
    // for the ones that are not the game's own: sound, settings, versus).
    std::vector<Button> pressableButtons() const;

    // player() into `seen`, with only the parts asked for; false (and `seen`
    // as it was) when there is no player.
    bool ReadPlayer(Carrier& seen, unsigned parts) const;
    // playerGate() into `seen`, with only the parts asked for; false when
    // the player has no gate.
    bool ReadPlayerGate(Gate& seen, unsigned parts) const;
    // props() into `seen`, only those `only` lets in.
    void ReadProps(std::vector<Prop>& seen, const PropFilter& only) const;
    // zones() into `seen`, with only the parts asked for.
    void ReadZones(std::vector<Zone>& seen, unsigned parts) const;
    // buttons() into `seen`.
    void ReadButtons(std::vector<Button>& seen) const;

private:
    const Engine& engine_;
    // (height, kind) entries being put in building order: kept, so a read
    // kept warm allocates nothing.
    mutable std::vector<std::pair<float, int>> order_;
    // The camera's last heading and the world rotation it came from.
    mutable YawReader yaw_;  // the camera's heading, worked out again when it turns
};

}  // namespace stackyard

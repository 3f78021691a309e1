#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace stackyard {
class Engine;
}

namespace stackyard::app {

// What a person sees of the game in one frame: the player, the sign over its
// house, the zones and their stock, every house's count, the buttons that a
// tap would press and the level's state. Read from the scene, never written
// to it. The novice autopilot plays from it alone, and `sim --control stdio`
// sends it to a bot each step.
//
// A kind is named as the game shows it: "brick", "metal", "wood", or
// "paint:N" for the paint of colour N.
struct ScreenView {
    struct Zone {
        std::string kind;
        glm::vec2 position{0.0f};  // x, z on the ground
        int props = 0;             // props standing on it now
        std::vector<glm::vec2> propPositions;
    };
    struct House {
        std::string carrier;  // "player", "opponent2", ...
        int placed = 0;
        int total = 0;
    };
    struct ScreenButton {
        std::string name;
        glm::vec2 centre{0.0f};  // pixels from the bottom-left
    };

    // "menu" (before tap to play), "countdown", "playing", "complete", "fail".
    std::string state = "menu";
    int levelNumber = 0;  // as the badge shows it: the stored level plus one
    double time = 0.0;
    glm::vec2 screenSize{0.0f};
    float cameraYaw = 0.0f;  // degrees; a drag of (dx, dy) steers toward world
                             // (dx c + dy s, -dx s + dy c) with c, s of the yaw
    bool hasPlayer = false;
    glm::vec2 position{0.0f};  // the player's x, z
    float heading = 0.0f;      // degrees about the vertical
    int floor = 0;
    std::vector<std::string> stack;  // carried, top (next out) first
    int capacity = 0;
    float tank = 0.0f;               // paint level 0 to 100 on paint houses
    std::vector<std::string> needs;  // the sign: the next kinds, first taken first
    int needsLeft = 0;               // pieces still to fill in all
    bool hasHouse = false;
    glm::vec2 housePosition{0.0f};
    bool hasOnward = false;  // where to go once this floor's house is done
    glm::vec2 onward{0.0f};
    std::vector<Zone> zones;    // zones of the player's floor
    std::vector<House> houses;  // in the order the level lists its houses
    std::vector<ScreenButton> buttons;
    int coins = 0;

    // How many kinds the sign over the house shows.
    static constexpr size_t kSignLength = 6;

    // Without `buttons` the (slower) search for pressable buttons is skipped.
    static ScreenView Read(Engine& engine, bool buttons = true);
    // One JSON object on one line, no newline.
    std::string ToJson() const;

    static std::string KindName(int kind, bool paint);
};

}  // namespace stackyard::app

/*
 * Keeps a fixed table of eight players and answers three questions about it: the whole list, one
 * entry by name, and the names joined for a usage line. Each entry sets only the fields in which
 * it differs, and the rest come from the defaults in PlayerModel, so changing a default there
 * changes each entry that leaves that field out. The table is built at compile time and is never
 * written to, so calls need no set-up and may come in any order.
 */
#include "app/sim/PlayerModel.h"

#include <array>

namespace stackyard::app {

namespace {

// A first-time player as the autopilot has always played one, then a
// population of people who differ in the ways players do, then a skilled one.
constexpr std::array<PlayerModel, 8> kModels{{
    // The first: "novice" plays as the autopilot always has (its traces stay).
    {.name = "novice",
     .about = "0.4 s late, steady thumb, the sign's run, sees the whole level",
     .paintsToTheSign = false,
     .unstickAfter = 0.0},
    {.name = "casual",
     .about = "0.5 s late, wobbly thumb, half loads, sees 25 m",
     .reaction = 0.5,
     .steerNoiseDegrees = 16.0f,
     .thumbDriftDegrees = 20.0f,
     .load = LoadHabit::Half,
     .sight = 25.0f,
     .retouchEvery = 6.0,
     .retouchFor = 0.3,
     .landingWobble = 30.0f},
    {.name = "attentive",
     .about = "0.3 s late, wobbly thumb, the sign's run, sees 25 m",
     .reaction = 0.3,
     .steerNoiseDegrees = 14.0f,
     .thumbDriftDegrees = 25.0f,
     .sight = 25.0f,
     .retouchEvery = 6.0,
     .retouchFor = 0.3,
     .landingWobble = 30.0f},
    {.name = "hurried",
     .about = "0.35 s late, rough thumb, full loads of one kind, sees 25 m",
     .reaction = 0.35,
     .steerNoiseDegrees = 18.0f,
     .thumbDriftDegrees = 25.0f,
     .load = LoadHabit::Full,
     .sight = 25.0f,
     .retouchEvery = 5.0,
     .retouchFor = 0.25,
     .landingWobble = 40.0f},
    {.name = "learner",
     .about = "0.45 s late, knows the stack rule, half loads in the house's order, sees 25 m",
     .reaction = 0.45,
     .thumbDriftDegrees = 20.0f,
     .load = LoadHabit::Half,
     .knowsStackRule = true,
     .sight = 25.0f,
     .retouchEvery = 8.0,
     .retouchFor = 0.3,
     .landingWobble = 25.0f},
    {.name = "distracted",
     .about = "0.5 s late, slow to find buttons, lifts the thumb often, sees 20 m",
     .reaction = 0.5,
     .steerNoiseDegrees = 20.0f,
     .thumbDriftDegrees = 25.0f,
     .tapAfter = 2.0,
     .sight = 20.0f,
     .retouchEvery = 4.0,
     .retouchFor = 0.4,
     .landingWobble = 40.0f},
    {.name = "steady",
     .about = "0.4 s late, knows the stack rule, full loads in the house's order, sees 25 m",
     .reaction = 0.4,
     .steerNoiseDegrees = 8.0f,
     .thumbDriftDegrees = 15.0f,
     .load = LoadHabit::Full,
     .knowsStackRule = true,
     .sight = 25.0f,
     .retouchEvery = 12.0,
     .retouchFor = 0.2,
     .landingWobble = 15.0f},
    {.name = "quick",
     .about = "0.25 s late, sure thumb, full loads in the house's order, sees 25 m",
     .reaction = 0.25,
     .steerNoiseDegrees = 6.0f,
     .thumbDriftDegrees = 8.0f,
     .tapAfter = 0.6,
     .load = LoadHabit::Full,
     .knowsStackRule = true,
     .sight = 25.0f,
     .landingWobble = 10.0f},
}};

}  // namespace

// The span looks straight into the static table, so it stays valid for the whole run and copies
// nothing. Its order is the table's order.
std::span<const PlayerModel> PlayerModels() {
    return kModels;
}

// Compares whole names, case included: "quick" finds the last entry, "Quick" finds none. The
// pointer leads into the static table, so the caller must not delete it and may keep it.
const PlayerModel* FindPlayerModel(std::string_view name) {
    for (const PlayerModel& model : kModels) {
        if (model.name == name) {
            return &model;
        }
    }
    return nullptr;
}

std::string PlayerModelNames() {
    std::string names;
    for (const PlayerModel& model : kModels) {
        // The bar goes before each name but the first, so none trails at the end: "novice", then
        // "novice|casual". An empty string marks the first pass, which holds as long as the first
        // model has a name.
        if (!names.empty()) {
            names += '|';
        }
        names.append(model.name);
    }
    return names;
}

}  // namespace stackyard::app

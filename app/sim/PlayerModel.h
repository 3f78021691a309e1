#pragma once

#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace stackyard::app {

// How much a player takes on one trip to a zone.
enum class LoadHabit {
    SignRun,  // as many as the sign asks for in a row (all it can when the sign is one kind)
    Half,     // about half of what the stack holds
    Full,     // as much as the stack holds
};

// What sets one person's play apart from another's: how late they see, how
// their thumb wanders, how they load and how far they look. A PlayerAutopilot
// plays with one of these from what the screen shows.
struct PlayerModel {
    std::string_view name;
    std::string_view about;           // one line for the help text and the race table
    double reaction = 0.4;            // seconds from seeing to acting
    double lookEvery = 0.1;           // seconds between two looks
    float steerNoiseDegrees = 12.0f;  // spread of the thumb's aim, drawn at each look
    // Spread of a slow drift of the thumb's aim that outlasts a look (it
    // wanders off and is corrected over about a second), in degrees.
    float thumbDriftDegrees = 0.0f;
    double tapAfter = 1.0;      // seconds to find a button
    float dragPixels = 110.0f;  // how far the thumb drags from where it landed
    LoadHabit load = LoadHabit::SignRun;
    // Knows that the house takes the top of the stack first: plans a load of
    // several kinds, fetching the kind needed last first. Without it a trip
    // fetches the sign's first kind alone, and what is carried past that run
    // is lost to the house.
    bool knowsStackRule = false;
    // On a paint house whose sign shows one colour, takes a paint for each
    // piece left rather than filling the tank.
    bool paintsToTheSign = true;
    // Metres around the character the player takes in; a zone seen once is
    // remembered (without what stands on it once out of sight).
    float sight = std::numeric_limits<float>::infinity();
    // Mean seconds between lifting the thumb off the screen mid-run (0: never)
    // and how long it stays off before it lands again.
    double retouchEvery = 0.0;
    double retouchFor = 0.0;
    // Seconds without getting nearer the goal after which the player walks
    // round what is in the way (0: only once the character stands still).
    double unstickAfter = 2.5;
    // Pixels the thumb lands away from its usual place on each touch.
    float landingWobble = 0.0f;
};

// The models `sim --autopilot NAME` knows, the first-time player "novice" first.
std::span<const PlayerModel> PlayerModels();
// nullptr for a name no model has.
const PlayerModel* FindPlayerModel(std::string_view name);
// "novice|casual|...": the names for a usage line.
std::string PlayerModelNames();

}  // namespace stackyard::app

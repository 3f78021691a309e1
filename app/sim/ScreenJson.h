#pragma once

#include <cstddef>
#include <string>

namespace stackyard {
class Engine;
}

namespace stackyard::app {

// What a person sees of the game in one frame, as the bot protocol of
// `sim --control stdio` sends it: one JSON object on one line, no newline.
// Everything in it is read through GameView: the level's state, number and
// coins, the player (position, heading, floor, its load next out first), the
// sign over its house, the zones of its floor with the props on them, every
// house's count and the buttons a tap would press.
std::string ScreenJson(const Engine& engine);

// A kind as the game shows it: "brick", "metal", "wood", or "paint:N" for the
// paint of colour N.
std::string KindName(int kind, bool paint);

// How many kinds the sign over the house shows.
inline constexpr size_t kSignLength = 6;

}  // namespace stackyard::app

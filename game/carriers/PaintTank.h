#pragma once

namespace stackyard {

// The paint tank's levels, one place for every part that fills, reads or
// plans for it. The level runs from 0 (empty) to 100 (full); a delivery may
// take it one step below 0 before the tank body hides.
struct PaintTank {
    // The fill body's weight for a full tank.
    static constexpr float kFullWeight = 100.0f;
    // A paint adds its portion while the level is at most this; above it the
    // tank is full: the paint is used up and the gate's arrow shows.
    static constexpr float kTakesUpTo = 95.0f;
    // The player's runner picks up paint props only below this level.
    static constexpr float kPlayerPicksBelow = 99.0f;
    // An opponent picks up paint props up to this level.
    static constexpr int kOpponentPicksUpTo = 98;

    static constexpr bool Full(float level) { return level > kTakesUpTo; }
};

}  // namespace stackyard

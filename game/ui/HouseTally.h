#pragma once

namespace stackyard {

class GateDisplay;

// What a house shows built: its placed pieces (painted ones, on a paint
// house) out of all of them. Read off the pieces themselves, so a piece
// still growing in after its carrier walked out does not count yet.
struct HouseTally {
    int placed = 0;
    int total = 0;

    static HouseTally Of(const GateDisplay& gate);
    // placed / total; 0 for a house of no pieces.
    float share() const { return total > 0 ? static_cast<float>(placed) / total : 0.0f; }
};

}  // namespace stackyard

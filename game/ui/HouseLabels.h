#pragma once

#include <optional>
#include <vector>

#include "game/gates/GateDisplay.h"
#include "game/ui/SteadyLabel.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/UiRect.h"

namespace stackyard {

// Keeps a house's labels (its sign, its counts, its name) in one column clear
// of the house on the screen, whatever is built of it yet, and clear of the
// player's body: just over the house's top, or, where the screen has no room
// above it, beside it on the side away from the screen's middle. The column
// is centred over the house and kept inside the screen, and each label in it
// stands as near the house as the column allows. `labels` go from the
// bottom up; a hidden one gives up its place. The labels are drawn `drawnAt`
// metres from the camera, before anything of the world, so neither the house,
// the ground nor a body in front hides them. The column of the house that
// `leads` (the player's) stands over the others: another column or a lone
// label where it stands fades out (HidesUnderPanels asks).
class HouseLabels : public Component {
    STACKYARD_COMPONENT(HouseLabels)
public:
    Ref<GateDisplay> gate;
    std::vector<Ref<SteadyLabel>> labels;
    float gap = 10.0f;        // between the house (or the player) and the column, 540 x 960 pixels
    float topInset = 120.0f;  // the HUD strip the column keeps under, 540 x 960 pixels
    float roof = 0.9f;        // metres a finished house stands over its top pieces
    float drawnAt = 2.0f;
    bool leads = false;

    // Where the column goes: its rectangle on the screen, from the house's
    // and the player's rectangles (the player's may be none) and the
    // column's size; all in pixels.
    static UiRect ColumnPlace(const UiRect& house, const std::optional<UiRect>& player,
                              glm::vec2 column, glm::vec2 screen, float gap, float topInset,
                              float margin);
    // The centre x of a label `width` pixels wide in the column placed at
    // `column`: as near the house's middle as the column lets it, so a column
    // beside the house hugs its side and one slid in from the screen's edge
    // leans towards it.
    static float LabelCentreX(const UiRect& column, const UiRect& house, float width);
    // The world box round all of a house's pieces, built or not; false for a
    // house of none.
    static bool HouseBounds(const GateDisplay& site, glm::vec3& low, glm::vec3& high);
    // The house's rectangle on the screen as it will stand once built.
    std::optional<UiRect> HouseRect(const LabelView& view) const;
    // Where the column stood when last placed (pixels); nothing before that,
    // or while none of its labels shows.
    const std::optional<UiRect>& placed() const { return placed_; }
    // Whether a label of `column` (nullptr: one standing alone) seen in
    // `area` (pixels) should give way to this column.
    bool Outranks(const HouseLabels* column, const UiRect& area) const;

    void OnFirstFrame() override;
    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<HouseLabels>& d) {
        d.Field("gate", &HouseLabels::gate)
            .Required("the house the labels keep clear of")
            .Field("labels", &HouseLabels::labels)
            .Field("gap", &HouseLabels::gap)
            .Field("topInset", &HouseLabels::topInset)
            .Field("roof", &HouseLabels::roof)
            .Field("drawnAt", &HouseLabels::drawnAt)
            .Field("leads", &HouseLabels::leads);
    }

private:
    std::optional<UiRect> placed_;
};

}  // namespace stackyard

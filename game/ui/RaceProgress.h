#pragma once

#include <string>
#include <vector>

#include "game/events/GameEvents.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace stackyard {

// The race at a glance beside the progress bar: the player's house as
// "placed/total" (`playerCount`), and for each rival, in the order their
// houses registered, a row (`rivalRows`) with its name (`rivalNames`), a
// small bar in its colour (`rivalFills`) and its count (`rivalCounts`). Rows beyond the
// level's rivals hide. It reads the houses as they stand whenever a piece
// goes in, so a piece still growing in after its carrier left counts later,
// and holds what they stood at once the level is decided.
class RaceProgress : public Component, public GameEventListener {
    STACKYARD_COMPONENT(RaceProgress)
public:
    Ref<Text> playerCount;
    std::vector<Ref<SceneObject>> rivalRows;
    std::vector<Ref<Text>> rivalNames;
    std::vector<Ref<Image>> rivalFills;
    std::vector<Ref<Text>> rivalCounts;

    void OnCreate() override;
    void OnGameEvent(const GameEvent& event) override;
    // Reads the houses once after something changed them.
    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<RaceProgress>& d) {
        d.Field("playerCount", &RaceProgress::playerCount)
            .Field("rivalRows", &RaceProgress::rivalRows)
            .Field("rivalNames", &RaceProgress::rivalNames)
            .Field("rivalFills", &RaceProgress::rivalFills)
            .Field("rivalCounts", &RaceProgress::rivalCounts);
    }

private:
    void Read();
    bool decided_ = false;
};

}  // namespace stackyard

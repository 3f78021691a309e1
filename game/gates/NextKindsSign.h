#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/ComponentType.h"
#include "platform/ui/RichText.h"

namespace stackyard {

class GateDisplay;
class PropTyper;
class Transform;

// The sign over a house that says what it takes next, in the order it takes
// it: "NEEDS 6 BRICKS, then 4 WOOD". Read from the gate's unfilled pieces
// (lowest first, equal heights in list order). The pieces are read again only
// on a frame when one of them changed (another object or typing in the list,
// its active flag, paint or kind, or the placement of an unfilled one), the
// words are made again only when the kinds change (runs, kindNames and
// kindColors are authored, not changed in play), and the label is written
// only when it does not already show them. kindNames and kindColors are
// indexed by material kind (paint colours are all "PAINT" in the paint colour);
// kindNamesOne, where given, names a run of one ("NEEDS 1 BRICK").
class NextKindsSign : public Component {
    STACKYARD_COMPONENT(NextKindsSign)
public:
    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    // The words for the kinds still needed, first taken first.
    std::string Words(const std::vector<int>& kinds) const;

    static void Describe(Describer<NextKindsSign>& d) {
        d.Field("gate", &NextKindsSign::gate)
            .Field("label", &NextKindsSign::label)
            .Field("runs", &NextKindsSign::runs)
            .AtLeast(1)
            .Field("kindNames", &NextKindsSign::kindNames)
            .Field("kindNamesOne", &NextKindsSign::kindNamesOne)
            .Field("kindColors", &NextKindsSign::kindColors);
    }

private:
    // Described (set by content) but read only here.
    Ref<GateDisplay> gate;
    Ref<RichText> label;
    int runs = 2;  // how many runs of one kind the sign names
    std::vector<std::string> kindNames;
    std::vector<std::string> kindNamesOne;
    std::vector<Color> kindColors;

    // A piece as the open kinds were last read from it.
    struct PieceSeen {
        Ref<SceneObject> object;
        Ref<PropTyper> typing;
        const Transform* parent = nullptr;  // its parent then
        bool alive = false;
        bool hadTyping = false;
        bool active = false;
        bool painted = false;
        int kind = 0;
    };
    // Whether every piece of `site` is as it was when last read.
    bool PiecesAsSeen(const GateDisplay& site);
    void ReadPieces(const GateDisplay& site);

    Ref<GateDisplay> seenGate_;
    bool seenPaint_ = false;
    std::vector<PieceSeen> seen_;
    uint64_t seenStamp_ = 0;                   // Transform::lastStamp() when the pieces were read
    std::vector<std::pair<float, int>> open_;  // kept to spare an allocation a read
    std::vector<int> kinds_;
    // The kinds the words were last made for (the words only change with them).
    std::vector<int> wordsKinds_;
    std::string words_;
    bool hasWords_ = false;
};

}  // namespace stackyard

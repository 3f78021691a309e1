#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/ComponentType.h"
#include "platform/scene/TransformWatch.h"

namespace stackyard {

class GateDisplay;

// One finishing touch of a house (a door, a window, the roof) and the course
// of pieces it waits for: `layer` counts the gate's distinct piece heights
// from the bottom; -1 waits for the last piece.
struct HousePart {
    Ref<SceneObject> object;
    int layer = 0;

    static constexpr std::string_view kStructName = "HousePart";
    static void Describe(Describer<HousePart>& d) {
        d.Field("object", &HousePart::object).Field("layer", &HousePart::layer);
    }
};

// Makes a gate's pile of pieces read as a house: each part is shown (growing
// in over `growSeconds`) once every piece of its layer and of those under it
// is in place, and hidden again when they are not. It only reads the gate: a
// material gate's pieces are in place while active, once the gate has put
// them all away at the start (its piecesSet); a paint gate's house stands from the start.
class HouseShape : public Component {
    STACKYARD_COMPONENT(HouseShape)
public:
    Ref<GateDisplay> gate;
    std::vector<HousePart> parts;
    float growSeconds = 0.25f;

    HouseShape() = default;
    ~HouseShape() override;
    HouseShape(const HouseShape&) = delete;
    HouseShape& operator=(const HouseShape&) = delete;

    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    // How many layers are complete, bottom up, and whether all pieces are in.
    struct Progress {
        int layers = 0;
        bool whole = false;
    };
    Progress Read() const;

    static void Describe(Describer<HouseShape>& d) {
        d.Field("gate", &HouseShape::gate)
            .Required("the building site it shapes")
            .Field("parts", &HouseShape::parts)
            .Field("growSeconds", &HouseShape::growSeconds)
            .AtLeast(0);
    }

private:
    struct Shown {
        glm::vec3 scale{1.0f};  // as authored
        float grown = 0.0f;     // 0..1 of the grow-in
        bool known = false;
    };
    std::vector<Shown> shown_;

    // The gate's pieces sorted into courses, kept until a piece changes
    // height or the list changes: course of piece i (bottom up, -1: no
    // piece), and the height it was sorted by.
    void SortCourses(const GateDisplay& site) const;
    // False when the sorting no longer fits the pieces.
    bool CountMissing(const GateDisplay& site, bool& whole) const;
    mutable const GateDisplay* sortedFor_ = nullptr;
    mutable std::vector<float> heights_;
    mutable std::vector<int> courseOf_;
    mutable std::vector<int> missing_;  // pieces not in place, by course

    // Read again only once something it reads may have changed: a flag of any
    // object, a piece's placement (its transform watched, when no one else
    // watches it), the list of pieces.
    void WatchPieces(const GateDisplay& site) const;
    mutable TransformWatch watch_;
    mutable std::vector<Ref<SceneObject>> watched_;
    mutable std::vector<Transform*> moved_;
    mutable const GateDisplay* watchedFor_ = nullptr;
    mutable const Ref<SceneObject>* seenList_ = nullptr;
    mutable size_t seenCount_ = 0;
    mutable bool watchingAll_ = false;
    mutable uint64_t seenFlags_ = 0;
    mutable Progress last_;
};

}  // namespace stackyard

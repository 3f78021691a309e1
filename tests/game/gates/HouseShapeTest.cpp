#include <gtest/gtest.h>

#include "game/gates/HouseShape.h"
#include "tests/game/race/RaceWorld.h"

namespace stackyard {
namespace {

using testing::RaceWorld;

// A gate of three courses (one piece each, at heights 0, 1, 2) with a door
// on the first, a window on the second and a roof on the last piece.
struct ShapedHouse {
    explicit ShapedHouse(bool paint = false) : w({kBrick, kBrick, kWood}, 20, paint) {
        SceneObject& site = w.gate->sceneObject();
        shape = &site.AttachComponent<HouseShape>();
        shape->gate = w.gate;
        shape->growSeconds = 0.1f;
        for (const auto& [name, layer] : {std::pair{"Door", 0}, {"Window", 1}, {"Roof", -1}}) {
            SceneObject& part = site.AddChild(name);
            part.transform.SetLocalScale({2, 2, 2});
            part.SetActiveFlag(false);
            shape->parts.push_back({part, layer});
            parts.push_back(&part);
        }
    }
    // Which parts show: door, window, roof.
    std::vector<bool> Shown() const {
        return {parts[0]->activeFlag(), parts[1]->activeFlag(), parts[2]->activeFlag()};
    }
    void Build(size_t piece, bool in = true) {
        w.gate->pieceList[piece]->SetActiveFlag(in);
        w.engine.RunFrame();
    }
    RaceWorld w;
    HouseShape* shape = nullptr;
    std::vector<SceneObject*> parts;
};

TEST(HouseShapeTest, PartsShowAsTheirCoursesStandAndTheRoofOnTheLastPiece) {
    ShapedHouse house;
    house.w.engine.RunFrame();
    ASSERT_TRUE(house.w.gate->pieceList[0]->activeFlag());
    EXPECT_EQ(house.Shown(), (std::vector<bool>{false, false, false}))
        << "the pieces stand at the start only until the gate puts them away";
    house.w.engine.RunSeconds(0.3);  // the gate hides its pieces
    EXPECT_EQ(house.Shown(), (std::vector<bool>{false, false, false}));

    house.Build(1);  // a piece of the second course, over nothing
    EXPECT_EQ(house.Shown(), (std::vector<bool>{false, false, false}));
    house.Build(0);
    EXPECT_EQ(house.Shown(), (std::vector<bool>{true, true, false}));
    EXPECT_LT(house.parts[0]->transform.localScale().x, 2.0f) << "it grows in";
    house.w.engine.RunSeconds(0.2);
    EXPECT_EQ(house.parts[0]->transform.localScale(), glm::vec3(2.0f)) << "to its own size";
    house.Build(2);
    EXPECT_EQ(house.Shown(), (std::vector<bool>{true, true, true}));

    house.Build(0, false);  // taken down again (a restarted level)
    EXPECT_EQ(house.Shown(), (std::vector<bool>{false, false, false}));
}

TEST(HouseShapeTest, APieceMovedToAnotherCourseCountsThere) {
    ShapedHouse house;
    house.w.engine.RunSeconds(0.3);  // the gate hides its pieces
    house.Build(0);
    EXPECT_EQ(house.Shown(), (std::vector<bool>{true, false, false}));
    // The second course's piece goes down beside the first: two courses now,
    // the lower one short of it.
    SceneObject& second = *house.w.gate->pieceList[1];
    const glm::vec3 at = second.transform.localPosition();
    EXPECT_EQ(house.shape->Read().layers, 1);
    second.transform.SetLocalPosition(
        {at.x, house.w.gate->pieceList[0]->transform.localPosition().y, at.z});
    EXPECT_EQ(house.shape->Read().layers, 0) << "read at once, with no flag changed since";
    house.w.engine.RunFrame();
    EXPECT_EQ(house.Shown(), (std::vector<bool>{false, false, false}));
    house.Build(1);
    EXPECT_EQ(house.Shown(), (std::vector<bool>{true, false, false}));
    house.Build(2);  // the top course, now the second
    EXPECT_EQ(house.Shown(), (std::vector<bool>{true, true, true}));
}

TEST(HouseShapeTest, APaintHouseStandsWholeFromTheStart) {
    ShapedHouse house(true);
    house.w.engine.RunFrame();
    EXPECT_EQ(house.Shown(), (std::vector<bool>{true, true, true}));
}

}  // namespace
}  // namespace stackyard

/*
 * Checks the curve an AimLineManager draws between two points, the markers it lays along it, and
 * what happens to a second manager. Each test builds a fresh scene through one helper, which runs
 * a frame so the manager has made its hidden markers before SetLine is called. The expected points
 * are those of a quadratic Bezier curve with the peak as its middle control point.
 */
#include <gmock/gmock.h>

#include <vector>

#include "game/aux/AimLineManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"

namespace stackyard {
namespace {

// An aim line from (0, 0, 0) to (10, 0, 0) with its peak at height 4.
struct Arc {
    // The settings go on the template before it is instantiated, because the marker pool is
    // already sized from the vertex count after the first frame. The pointer kept at the end is to
    // the live manager, not the template's.
    explicit Arc(float vertexCount) {
        sphere.root().name = "Marker";
        SceneObject& root = scene.root();
        auto& line = root.AttachComponent<AimLineManager>();
        line.startPoint = root.AddChild("Start");
        line.peakPoint = root.AddChild("Peak");
        line.endPoint = root.AddChild("End");
        line.endPoint->transform.SetLocalPosition({10, 0, 0});
        line._lineRenderer = root.AddChild("Line").AttachComponent<PolylineRenderer>();
        line.vertexCount = vertexCount;
        line.point2YPosition = 4.0f;
        line.spherePrefab = sphere.root();
        engine.scene.Instantiate(root);
        engine.RunFrame();
        aim = engine.scene.TheOne<AimLineManager>();
    }
    std::vector<bool> MarkersShown() const {
        std::vector<bool> shown;
        for (const auto& marker : aim->sphereList) {
            shown.push_back(marker->activeFlag());
        }
        return shown;
    }

    Engine engine;
    Template sphere{"marker"};
    Template scene{"aim"};
    AimLineManager* aim = nullptr;
};

// Compares each component on its own, not the distance between the points.
MATCHER_P(Near, expected, "") {
    return glm::all(glm::lessThan(glm::abs(arg - expected), glm::vec3(1e-5f)));
}

TEST(AimLineManagerTest, WorkedArcMovesThePeakAndPlacesTheMarkers) {
    Arc a(4.0f);
    EXPECT_EQ(a.MarkersShown(), std::vector<bool>(4, false)) << "the pool starts hidden";
    a.aim->SetLine();
    // The peak is moved to x = 5, midway between the ends. It is a control point that the curve
    // does not touch: at t = 0.25, y = 2 * 0.25 * 0.75 * 4 = 1.5, and at t = 0.5 it tops out at 2,
    // half the peak's height.
    EXPECT_EQ(a.aim->peakPoint->transform.position(), glm::vec3(5, 4, 0));
    EXPECT_THAT(a.aim->pointList,
                ::testing::ElementsAre(Near(glm::vec3(0, 0, 0)), Near(glm::vec3(2.5f, 1.5f, 0)),
                                       Near(glm::vec3(5, 2, 0)), Near(glm::vec3(7.5f, 1.5f, 0)),
                                       Near(glm::vec3(10, 0, 0))));
    EXPECT_EQ(a.aim->_lineRenderer->points, a.aim->pointList);
    EXPECT_EQ(a.MarkersShown(), std::vector<bool>(4, true));
    // Four vertices give five points but four markers, so the end point has none.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(a.aim->sphereList[i]->transform.position(), a.aim->pointList[i]);
    }

    const std::vector<glm::vec3> first = a.aim->pointList;
    a.aim->SetLine();
    EXPECT_EQ(a.aim->pointList, first) << "a second call starts afresh";

    a.aim->HideLine();
    // Hiding empties the line but keeps the markers in the pool, switched off.
    EXPECT_EQ(a.aim->_lineRenderer->positionCount(), 0);
    EXPECT_EQ(a.MarkersShown(), std::vector<bool>(4, false));
}

TEST(AimLineManagerTest, PointCountFollowsTheSinglePrecisionSteps) {
    struct Case {
        float vertexCount;
        size_t points;
        size_t markers;
        float lastX;  // where the last point lies along the arc
    };
    const Case cases[] = {
        {8.0f, 9, 8, 10.0f},    // eighths sum exactly to 1: the end point is reached
        {10.0f, 10, 10, 9.0f},  // tenths overshoot 1 by a hair: the last point is at t = 0.9
        {2.5f, 3, 3, 8.0f},     // 0, 0.4, 0.8
        {0.0f, 0, 0, 0.0f},     // no steps: no arc, and no loop without end
        {-3.0f, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertexCount);
        // A new scene for each case, since the pool size is fixed by the count given at the start.
        // A fractional count rounds up: 2.5 gives three markers.
        Arc a(c.vertexCount);
        a.aim->SetLine();
        ASSERT_EQ(a.aim->pointList.size(), c.points);
        EXPECT_EQ(a.aim->_lineRenderer->positionCount(), static_cast<int>(c.points));
        EXPECT_EQ(a.aim->sphereList.size(), c.markers);
        EXPECT_EQ(a.MarkersShown(), std::vector<bool>(c.markers, true));
        // With the peak midway, x is simply 10 * t, so a last step of 0.8 lies at x = 8. An empty
        // list has no last point to read.
        if (c.points > 0) {
            EXPECT_NEAR(a.aim->pointList.back().x, c.lastX, 1e-4f);
        }
    }
}

TEST(AimLineManagerTest, SecondManagerRemovesItsOwnObject) {
    Arc a(4.0f);
    Template extra("extra");
    extra.root().name = "SecondAim";
    // The second manager has no points, line or marker set; it has to be gone after one frame,
    // with the first still in place.
    extra.root().AttachComponent<AimLineManager>();
    a.engine.scene.Instantiate(extra.root());
    a.engine.RunFrame();
    EXPECT_EQ(a.engine.scene.Find("SecondAim"), nullptr);
    EXPECT_EQ(a.engine.scene.TheOne<AimLineManager>(), a.aim);
}

}  // namespace
}  // namespace stackyard

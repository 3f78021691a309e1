#include <gmock/gmock.h>

#include <cmath>

#include <glm/glm.hpp>

#include "game/aux/CameraDisplay.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

// A camera turned and placed away from four stations, each turned and placed
// differently, with a one-second transition.
struct Stations {
    // Station i stands at x = 5 * i, turned 90 * i degrees about y. Its height and tilt differ
    // from the camera's, so both position and rotation have to change in each move.
    Stations() {
        SceneObject& rig = engine.scene.CreateObject("CameraRig");
        rig.transform.SetPosition({0, 10, -10});
        rig.transform.SetWorldEuler({30, 0, 0});
        camera = &rig.AttachComponent<CameraDisplay>();
        camera->cameraTransitionDelay = 1.0f;
        // The order ties each field to its station number: the runner's is Station0, the
        // first-person one Station3.
        Ref<SceneObject>* fields[] = {&camera->runnerCamPos, &camera->mazeCamPos,
                                      &camera->platformerCamPos, &camera->fpsCamPos};
        for (int i = 0; i < 4; ++i) {
            SceneObject& station = engine.scene.CreateObject("Station" + std::to_string(i));
            station.transform.SetPosition({5.0f * static_cast<float>(i), 3, 7});
            station.transform.SetWorldEuler({10, 90.0f * static_cast<float>(i), 0});
            *fields[i] = station;
        }
    }
    Engine engine;
    CameraDisplay* camera = nullptr;
};

TEST(CameraDisplayTest, EachMoveParentsToItsStationAndGlidesIntoPlace) {
    struct Case {
        void (CameraDisplay::*move)();
        Ref<SceneObject> CameraDisplay::*station;
        bool endsWhereTheStationWas;  // the runner move tweens to a world position read at the call
    };
    const Case cases[] = {
        {&CameraDisplay::GoToRunnerCamPos, &CameraDisplay::runnerCamPos, true},
        {&CameraDisplay::GoToMazePos, &CameraDisplay::mazeCamPos, false},
        {&CameraDisplay::GoToPlatformerCamPos, &CameraDisplay::platformerCamPos, false},
        {&CameraDisplay::GoToFpsCamPos, &CameraDisplay::fpsCamPos, false},
    };
    for (const Case& c : cases) {
        Stations s;
        SceneObject& station = *(s.camera->*c.station);
        SCOPED_TRACE(station.name);
        SceneObject& rig = s.camera->sceneObject();
        const glm::vec3 worldBefore = rig.transform.position();
        // Read before the move, as the runner case must end here even after the station has gone
        // elsewhere.
        const glm::vec3 stationAtCall = station.transform.position();
        (s.camera->*c.move)();
        EXPECT_EQ(rig.parent(), &station);
        EXPECT_NEAR(glm::distance(rig.transform.position(), worldBefore), 0.0f, 1e-4f)
            << "re-parenting keeps the world placement";
        s.engine.RunSeconds(0.5);
        // The camera is a child by now and is carried along. A tween to local zero still ends on
        // the station, 4 further along z, while the runner's ends at the old spot.
        station.transform.SetPosition(stationAtCall + glm::vec3(0, 0, 4));  // moves mid-way
        // 1.1 seconds in all, just past the one-second transition.
        s.engine.RunSeconds(0.6);
        const glm::vec3 end =
            c.endsWhereTheStationWas ? stationAtCall : station.transform.position();
        EXPECT_NEAR(glm::distance(rig.transform.position(), end), 0.0f, 1e-4f);
        // A quaternion and its negative are the same rotation, so w may be 1 or -1 when the camera
        // is aligned with its station.
        const glm::quat local = rig.transform.localRotation();
        EXPECT_NEAR(glm::abs(local.w), 1.0f, 1e-5f) << "local rotation zero";
    }
}

TEST(CameraDisplayTest, MissingStationLeavesTheCameraWhereItIs) {
    Stations s;
    s.camera->mazeCamPos = Ref<SceneObject>();
    s.camera->GoToMazePos();
    // Runs past the transition time, so a tween started by mistake would have moved the camera by
    // the time it is checked.
    s.engine.RunSeconds(1.1);
    EXPECT_EQ(s.camera->sceneObject().parent(), nullptr);
    EXPECT_EQ(s.camera->transform().position(), glm::vec3(0, 10, -10));
}

// tan of half the view's angle from side to side.
float HalfWidth(const Camera& camera, glm::vec2 screen) {
    return std::tan(glm::radians(camera.fieldOfView) * 0.5f) * screen.x / screen.y;
}

// Tall and narrow phones see as much of the yard's width as a 540x960 one;
// that shape and wider ones (a tablet, a desktop window) keep the authored
// view; turning a phone back and forth, or a zoom made on the view meanwhile,
// leaves nothing behind.
TEST(CameraDisplayTest, NarrowScreensOpenTheViewToTheFitShapesWidth) {
    Engine engine;
    SceneObject& object = engine.scene.CreateObject("Camera");
    auto& camera = object.AttachComponent<Camera>();
    camera.fieldOfView = 60.0f;
    object.AttachComponent<CameraDisplay>().fitAspect = 540.0f / 960.0f;
    const glm::vec2 reference(540, 960);
    const float referenceWidth = HalfWidth(camera, reference);
    struct Case {
        glm::vec2 screen;
        bool opens;
    };
    const Case cases[] = {{{390, 844}, true},    {{1080, 2400}, true},  {{540, 960}, false},
                          {{1080, 1920}, false}, {{1536, 2048}, false}, {{1920, 1080}, false},
                          {{390, 844}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        engine.input.SetScreenSize(c.screen);
        engine.RunFrame();
        if (c.opens) {
            EXPECT_NEAR(HalfWidth(camera, c.screen), referenceWidth, 1e-5f);
        } else {
            EXPECT_NEAR(camera.fieldOfView, 60.0f, 1e-4f);
        }
    }
    camera.fieldOfView -= 5.0f;  // a zoom on the narrow view
    engine.input.SetScreenSize(reference);
    engine.RunFrame();
    EXPECT_LT(camera.fieldOfView, 60.0f - 4.0f) << "the zoom is kept";
    camera.fieldOfView = 57.0f;
    engine.RunFrame();
    EXPECT_EQ(camera.fieldOfView, 57.0f) << "the same shape again: the view is left alone";
}

}  // namespace
}  // namespace stackyard

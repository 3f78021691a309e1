#pragma once

namespace stackyard {

// Process-wide settings the game asks for and the frame loop honours.
class Application {
public:
    // Asks the frame loop to stop after the current frame.
    void Quit();

    // Frames per second to aim for; -1 leaves it to the platform default.
    int targetFrameRate = -1;
    // Keeps the screen from dimming while a race runs without touches.
    bool neverSleep = false;
    bool quitRequested = false;
};

}  // namespace stackyard

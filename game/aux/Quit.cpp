/*
 * Polls escape every frame and passes a press on as a quit request.
 */
#include "game/aux/Quit.h"

#include "platform/scene/Engine.h"

namespace stackyard {

void Quit::OnFrame() {
    if (engine().input.KeyDown(Key::Escape)) {
        engine().application.Quit();
    }
}

}  // namespace stackyard

/*
 * Quit only raises a flag and returns at once.
 */
#include "platform/services/Application.h"

namespace stackyard {

void Application::Quit() {
    quitRequested = true;
}

}  // namespace stackyard

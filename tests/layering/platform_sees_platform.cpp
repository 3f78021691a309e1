// Compiled as a platform source: the engine layer sees itself.
#include "platform/scene/Engine.h"

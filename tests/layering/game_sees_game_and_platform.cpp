// Compiled as a game source: the game sees itself and the engine under it.
#include "game/GameTypes.h"
#include "platform/scene/Engine.h"

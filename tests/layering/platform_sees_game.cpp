// Compiled as a platform source: must not find the game above it.
#include "game/GameTypes.h"

// Compiled as a game source: must not find the app above it.
#include "app/runtime/GameSession.h"

// Compiled as a platform source: must not find the app above it.
#include "app/runtime/GameSession.h"

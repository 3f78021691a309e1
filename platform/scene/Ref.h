#pragma once

// Scene objects and components are what references point at, so the scene
// hands them out; the handle itself lives in core, below the routines and
// tweens that hold references too.
#include "platform/core/Ref.h"

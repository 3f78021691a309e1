#pragma once

namespace stackyard {

class ComponentRegistry;

// The managers the rest of the game cannot run without: the game manager (the
// running flag and the outcomes), the level manager (spawning and the level's
// registries) and the main canvas (menu, labels and finish panel). Declared
// here once and applied with the app's types (app/runtime/ContentTypes.cpp); the content
// loader then refuses a scene that lacks an active one of each, for
// `stackyard check` and at session start alike.
void DeclareRequiredManagers(ComponentRegistry& components);

}  // namespace stackyard

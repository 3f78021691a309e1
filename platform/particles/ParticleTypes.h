#pragma once

namespace stackyard {

class ComponentRegistry;

// Registers the particle emitter for content.
void RegisterParticleTypes(ComponentRegistry& components);

}  // namespace stackyard

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MoteSource.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/scene/Color.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 spinAxis{0.0f, 1.0f, 0.0f};
    float angle = 0.0f;  // degrees about spinAxis
    float spin = 0.0f;   // degrees a second
    float age = 0.0f;
    float life = 1.0f;
    Color color;
};

// Throws small meshes into the world: bursts (Burst, BurstAt, or on every
// activation) and trails (a number a second, or a number a metre the object
// moves, while `emitting`). Particles fly in world space from where they were
// born, under gravity and drag, grow or shrink from startSize to endSize and
// fade out over their last third. Randomness comes from the emitter's own
// seeded source, never the engine's, so effects change no game outcome; where
// the engine's frames are never drawn, an emitter emits nothing.
class ParticleEmitter : public Component, public MoteSource {
    STACKYARD_COMPONENT(ParticleEmitter)
public:
    std::string mesh = "Cube";              // a primitive mesh name
    std::vector<Color> colors;              // each particle picks one; none: white
    float lifetime = 0.6f;                  // seconds
    float lifetimeJitter = 0.3f;            // share of the lifetime taken off at random
    float speed = 2.0f;                     // metres a second at birth
    float speedJitter = 0.5f;               // share of the speed taken off at random
    glm::vec3 direction{0.0f, 1.0f, 0.0f};  // in the object's space
    float spread = 45.0f;                   // degrees off the direction, at most
    float gravity = 0.0f;                   // metres a second squared, downward
    float drag = 0.0f;                      // share of the velocity lost a second
    float startSize = 0.2f;
    float endSize = 0.0f;
    float spinSpeed = 0.0f;  // degrees a second, at most
    glm::vec3 offset{0.0f};  // birth point in the object's space
    float radius = 0.0f;     // births scattered on a disc this wide
    int burstCount = 10;
    bool burstOnActivate = false;
    float perSecond = 0.0f;
    float perMetre = 0.0f;
    bool emitting = true;  // trails only; bursts always go
    int maxParticles = 200;
    int seed = 1;

    void Burst();
    // `count` particles at a world point (a burst where something happened).
    void BurstAt(glm::vec3 where, int count);
    // Moves every particle on by `seconds` and emits the trail's share.
    void Advance(float seconds);
    void Clear() { particles_.clear(); }

    PrimitiveMesh meshKind() const;
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's size and colour at its age.
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;
    // Each live particle that can be seen, as a mote of its mesh.
    void AddMotes(std::vector<RenderList::Mote>& motes) const override;

    void OnActivate() override;
    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<ParticleEmitter>& d) {
        d.Field("mesh", &ParticleEmitter::mesh)
            .Field("colors", &ParticleEmitter::colors)
            .Field("lifetime", &ParticleEmitter::lifetime)
            .Above(0)
            .Field("lifetimeJitter", &ParticleEmitter::lifetimeJitter)
            .Range(0, 1)
            .Field("speed", &ParticleEmitter::speed)
            .Field("speedJitter", &ParticleEmitter::speedJitter)
            .Range(0, 1)
            .Field("direction", &ParticleEmitter::direction)
            .Field("spread", &ParticleEmitter::spread)
            .Field("gravity", &ParticleEmitter::gravity)
            .Field("drag", &ParticleEmitter::drag)
            .Field("startSize", &ParticleEmitter::startSize)
            .Field("endSize", &ParticleEmitter::endSize)
            .Field("spinSpeed", &ParticleEmitter::spinSpeed)
            .Field("offset", &ParticleEmitter::offset)
            .Field("radius", &ParticleEmitter::radius)
            .Field("burstCount", &ParticleEmitter::burstCount)
            .AtLeast(0)
            .Field("burstOnActivate", &ParticleEmitter::burstOnActivate)
            .Field("perSecond", &ParticleEmitter::perSecond)
            .AtLeast(0)
            .Field("perMetre", &ParticleEmitter::perMetre)
            .AtLeast(0)
            .Field("emitting", &ParticleEmitter::emitting)
            .Field("maxParticles", &ParticleEmitter::maxParticles)
            .AtLeast(0)
            .Field("seed", &ParticleEmitter::seed)
            .Operation("Burst", &ParticleEmitter::Burst)
            .Operation("Clear", &ParticleEmitter::Clear);
    }

private:
    float Uniform();    // 0..1 from the emitter's own source
    bool Seen() const;  // false where the engine's frames are never drawn
    void Spawn(glm::vec3 where);

    std::vector<Particle> particles_;
    uint64_t state_ = 0;
    bool seeded_ = false;
    bool placed_ = false;
    glm::vec3 lastPosition_{0.0f};
    float owedSeconds_ = 0.0f;
    float owedMetres_ = 0.0f;
};

}  // namespace stackyard

/*
 * Keeps a list of particles that bursts and trails add to through Spawn. Each frame OnFrame calls
 * Advance, which moves the living, drops the expired and then emits the trail's share; AddMotes
 * turns what is left into matrices and colours for drawing. Fractions of a particle owed by the
 * trail carry over between frames, and placed_ tells whether lastPosition_ can be measured from.
 */
#include "platform/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

namespace {

// Any unit vector at right angles to `v`.
glm::vec3 Perpendicular(glm::vec3 v) {
    // The second vector must not lie close to `v`, or the cross product would shrink towards zero
    // and could not be normalised. For v = (0, 1, 0) it is the x axis; for v = (1, 0, 0) the y
    // axis.
    const glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}

// Caps what one frame may emit, so a long frame cannot flood the list.
constexpr int kMostPerAdvance = 64;

}  // namespace

float ParticleEmitter::Uniform() {
    if (!seeded_) {
        // The + 1 gives seed 0 a state of 1; a state of zero would stay zero through every shift
        // and xor.
        state_ = static_cast<uint64_t>(static_cast<uint32_t>(seed)) * 0x9E3779B97F4A7C15ull + 1;
        seeded_ = true;
    }
    // xorshift64*: small, fast and plenty for scattering particles.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    // A float holds 24 bits exactly, so the result reaches 0 but never 1.
    const uint64_t bits = (state_ * 0x2545F4914F6CDD1Dull) >> 40;  // 24 bits
    return static_cast<float>(bits) / static_cast<float>(1u << 24);
}

PrimitiveMesh ParticleEmitter::meshKind() const {
    // CheckAuthored reports an unknown name; here it falls back to a cube so there is still
    // something to draw.
    return ParsePrimitiveMesh(mesh).value_or(PrimitiveMesh::Cube);
}

void ParticleEmitter::CheckAuthored(AuthoredCheck& check) const {
    if (!ParsePrimitiveMesh(mesh)) {
        check.Error("mesh: unknown primitive \"" + mesh +
                    "\" (expected Cube, Sphere, Cylinder, Capsule, Plane or Quad)");
    }
}

void ParticleEmitter::Spawn(glm::vec3 where) {
    // A full list drops the newcomer, not an older particle, and draws no random numbers for it.
    if (static_cast<int>(particles_.size()) >= maxParticles) {
        return;
    }
    Particle p;
    const Transform& t = transform();
    glm::vec3 axis = t.DirectionToWorld(direction);
    // A zero direction, or one scaled away to nothing, falls back to world up.
    axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    const glm::vec3 side = Perpendicular(axis);
    const glm::vec3 up = glm::cross(axis, side);
    const float turn = Uniform() * glm::two_pi<float>();
    if (radius > 0.0f) {
        // The square root spreads births evenly by area: a draw of 0.25 lands at half the radius,
        // which encloses a quarter of the disc. Without it they would crowd the middle.
        const float r = radius * std::sqrt(Uniform());
        where += (side * std::cos(turn) + up * std::sin(turn)) * r;
    }
    // Directions spread evenly over the cone's cap.
    const float cosMost = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    // Drawing the cosine evenly, not the angle, keeps headings from bunching round the axis. A
    // spread of 0 makes cosOff 1, straight along the axis; 90 lets it fall to 0, a half sphere.
    const float cosOff = 1.0f - Uniform() * (1.0f - cosMost);
    const float sinOff = std::sqrt(std::max(0.0f, 1.0f - cosOff * cosOff));
    const float around = Uniform() * glm::two_pi<float>();
    const glm::vec3 heading =
        axis * cosOff + (side * std::cos(around) + up * std::sin(around)) * sinOff;
    p.position = where;
    // Jitter only takes away: speed 2 with jitter 0.5 gives between 1 and 2.
    p.velocity = heading * speed * (1.0f - speedJitter * Uniform());
    p.life = lifetime * (1.0f - lifetimeJitter * Uniform());
    p.spin = spinSpeed * (Uniform() * 2.0f - 1.0f);
    p.angle = Uniform() * 360.0f;
    // The small y term leaves a usable axis when all three draws are 0.5 and the random part is
    // zero.
    p.spinAxis = glm::normalize(glm::vec3(Uniform() - 0.5f, Uniform() - 0.5f, Uniform() - 0.5f) +
                                glm::vec3(0.0f, 0.01f, 0.0f));
    if (!colors.empty()) {
        const auto pick = static_cast<size_t>(Uniform() * static_cast<float>(colors.size()));
        // The product can round up to the number of colours, so the index is held to the last one.
        p.color = colors[std::min(pick, colors.size() - 1)];
    }
    particles_.push_back(p);
}

bool ParticleEmitter::Seen() const {
    const Scene* scene = sceneObject().scene();
    return !scene || scene->engine().framesDrawn;
}

void ParticleEmitter::BurstAt(glm::vec3 where, int count) {
    if (!Seen()) {
        return;
    }
    for (int k = 0; k < count; ++k) {
        Spawn(where);
    }
}

void ParticleEmitter::Burst() {
    if (!Seen()) {
        return;
    }
    BurstAt(transform().PointToWorld(offset), burstCount);
}

void ParticleEmitter::OnActivate() {
    // Forgets the old position, so a move made while inactive is not counted as metres of trail.
    placed_ = false;
    SetWantsFrameCalls(true);
    if (burstOnActivate) {
        Burst();
    }
}

void ParticleEmitter::OnFrame() {
    if (!Seen()) {
        particles_.clear();
        SetWantsFrameCalls(false);  // until activated again
        return;
    }
    if (particles_.empty() && !(emitting && (perSecond > 0.0f || perMetre > 0.0f))) {
        // Nothing flying and no trail: nothing to move or emit. A trail begun
        // later counts the metres from where the object then stands.
        placed_ = false;
        return;
    }
    Advance(static_cast<float>(engine().time.frameTime));
}

void ParticleEmitter::Advance(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0.0f)) {
        return;
    }
    // Held at zero so that strong drag over a long frame stops a particle instead of reversing it:
    // drag 3 over 0.5 seconds would give -0.5.
    const float keep = std::max(0.0f, 1.0f - drag * seconds);
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity.y -= gravity * seconds;
        p.velocity *= keep;
        p.position += p.velocity * seconds;
        p.angle += p.spin * seconds;
    }
    // Goes before emission, so expired particles make room under maxParticles for the new ones,
    // which first move on the next call.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

    const glm::vec3 here = transform().PointToWorld(offset);
    if (!placed_) {
        lastPosition_ = here;
        placed_ = true;
    }
    const float moved = glm::length(here - lastPosition_);
    // Updated even while not emitting, so a trail switched on later does not owe the metres
    // covered in between.
    lastPosition_ = here;
    if (!emitting) {
        owedSeconds_ = owedMetres_ = 0.0f;
        return;
    }
    owedSeconds_ += perSecond * seconds;
    owedMetres_ += perMetre * moved;
    int due = static_cast<int>(owedSeconds_) + static_cast<int>(owedMetres_);
    // Only the fraction carries over: 10 a second over 0.25 seconds owes 2.5, emits 2 and keeps
    // 0.5, so the next such frame emits 3. Whole particles beyond kMostPerAdvance are dropped, not
    // emitted later.
    owedSeconds_ -= std::floor(owedSeconds_);
    owedMetres_ -= std::floor(owedMetres_);
    due = std::min(due, kMostPerAdvance);
    for (int k = 0; k < due; ++k) {
        Spawn(here);
    }
}

float ParticleEmitter::SizeOf(const Particle& particle) const {
    const float t = std::clamp(particle.age / particle.life, 0.0f, 1.0f);
    return startSize + (endSize - startSize) * t;
}

Color ParticleEmitter::ColorOf(const Particle& particle) const {
    const float t = std::clamp(particle.age / particle.life, 0.0f, 1.0f);
    Color c = particle.color;
    if (t > 2.0f / 3.0f) {
        // Meets full alpha at two thirds of the life and reaches zero at its end; at five sixths
        // it is half.
        c.a *= (1.0f - t) * 3.0f;
    }
    return c;
}

void ParticleEmitter::AddMotes(std::vector<RenderList::Mote>& motes) const {
    if (!receivesCalls()) {
        return;
    }
    const PrimitiveMesh kind = meshKind();
    for (const Particle& particle : particles_) {
        const float size = SizeOf(particle);
        const Color color = ColorOf(particle);
        if (size <= 0.0f || color.a <= 0.0f) {
            continue;
        }
        glm::mat4 world = glm::translate(glm::mat4(1.0f), particle.position);
        world = glm::rotate(world, glm::radians(particle.angle), particle.spinAxis);
        // The matrix applies scale first, then spin, then the move, so a particle turns about its
        // own origin.
        world = glm::scale(world, glm::vec3(size));
        motes.push_back({world, kind, color});
    }
}

}  // namespace stackyard

#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Color.h"
#include "engine/platform/Random.h"

namespace engine {

struct FloatRange {
    float min = 1, max = 1;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant is a range of one value
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float sample(Random& r) const { return min == max ? min : min + (max - min) * r.valueFloat(); }
};

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
};

struct FloatKey {
    float t = 0, value = 1;
};
struct ColorKey {
    float t = 0;
    Color color = Color::white();
};

enum class EmitterShape { Point, Sphere, Cone, Circle };

// What an emitter does; field names follow the prefab fields.
struct ParticleSettings {
    float duration = 5;
    bool loop = true;
    float startDelay = 0;
    FloatRange startLifetime{5};
    FloatRange startSpeed{5};
    FloatRange startSize{1};
    FloatRange startRotation{0};    // degrees
    FloatRange angularVelocity{0};  // degrees per second
    Color startColor = Color::white();
    float gravity = 0;  // units per second squared, pulling towards -y
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    bool emissionEnabled = true;
    EmitterShape shape = EmitterShape::Cone;
    float shapeAngle = 25;   // cone half-angle, degrees, around local +y
    float shapeRadius = 0;   // spawn offset from the centre
    std::vector<FloatKey> sizeOverLifetime;    // multiplies the start size
    std::vector<ColorKey> colorOverLifetime;   // multiplies the start colour
    bool worldSpace = true;  // particles stay where they were born when the emitter moves
    bool playOnAwake = true;
};

struct Particle {
    glm::vec3 position{0.0f};  // world (or emitter-local) position
    glm::vec3 velocity{0.0f};
    float age = 0, lifetime = 1;
    float startSize = 1, rotation = 0, angularVelocity = 0;
    Color startColor = Color::white();
};

// CPU particles of one emitter: timing, emission and motion. Drawing is the
// owner's business (3D billboards or UI quads).
class ParticleSimulation {
public:
    ParticleSimulation();
    explicit ParticleSimulation(uint64_t seed);

    ParticleSettings settings;

    void play();
    // Stops emitting; live particles fade out by age unless cleared.
    void stop(bool clearParticles = false);
    void clear();
    // From the start: clears, rewinds and plays.
    void restart();

    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    // Still has something to show or to emit.
    bool isAlive() const { return isEmitting() || !particles_.empty(); }
    float time() const { return time_; }

    // Advances by dt; `emitter` places new particles (its translation, rotation and scale).
    void step(float dt, const glm::mat4& emitter);
    // Emits count particles at once, playing or not (a burst of sparks at a hit point).
    void emitNow(int count, const glm::mat4& emitter) { emit(count, emitter); }

    const std::vector<Particle>& particles() const { return particles_; }
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;

    // Seconds until this emitter is over: -1 when it loops; otherwise start delay plus
    // its start lifetime when it emits at no rate, else the larger of duration and lifetime.
    float length() const;

private:
    void emit(int count, const glm::mat4& emitter);

    Random random_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;        // since play, start delay included
    float emitCarry_ = 0;   // fractional particles owed by the rate
    int cycle_ = 0;         // loop count reached
    size_t nextBurst_ = 0;  // bursts already fired in the current cycle
};

float evaluateCurve(const std::vector<FloatKey>& keys, float t, float fallback = 1.0f);
Color evaluateGradient(const std::vector<ColorKey>& keys, float t);

}  // namespace engine

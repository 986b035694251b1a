/*
 * Runs the particles of one emitter and turns each particle's age into a size and a colour. A step
 * ages and moves the live particles, drops the expired ones, then walks the stretch of time just
 * covered and passes burst and rate counts to emit, which picks a direction by shape and samples
 * the start ranges. time_, emitCarry_, cycle_ and nextBurst_ together record how far emission has
 * got, so they have to be rewound as a group. Random draws come from one generator, so their order
 * decides the outcome for a given seed.
 */
#include "engine/scene3d/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// Expects keys in ascending t and interpolates linearly between the two around t, holding the end
// values outside them. Keys (0, 1) and (1, 0) at t = 0.25 give 0.75. Two keys with the same t make
// a hard step: exactly at that t the earlier key's value wins, just after it the later one's.
float evaluateCurve(const std::vector<FloatKey>& keys, float t, float fallback) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().t) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            float span = keys[i].t - keys[i - 1].t;
            float u = span > 0 ? (t - keys[i - 1].t) / span : 1.0f;
            return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * u;
        }
    }
    return keys.back().value;
}

Color evaluateGradient(const std::vector<ColorKey>& keys, float t) {
    if (keys.empty()) return Color::white();
    if (t <= keys.front().t) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            float span = keys[i].t - keys[i - 1].t;
            float u = span > 0 ? (t - keys[i - 1].t) / span : 1.0f;
            const Color &a = keys[i - 1].color, &b = keys[i].color;
            return {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
        }
    }
    return keys.back().color;
}

ParticleSimulation::ParticleSimulation() : random_(Random::stream("particles").nextU64()) {}
ParticleSimulation::ParticleSimulation(uint64_t seed) : random_(seed) {}

// Resumes rather than rewinds: step leaves time_ alone while stopped, so emission carries on from
// the point where it was stopped.
void ParticleSimulation::play() {
    if (playing_) return;
    playing_ = true;
}

void ParticleSimulation::stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) clear();
}

void ParticleSimulation::clear() { particles_.clear(); }

void ParticleSimulation::restart() {
    clear();
    time_ = 0;
    emitCarry_ = 0;
    cycle_ = 0;
    nextBurst_ = 0;
    playing_ = true;
}

// playing_ stays true after a one-shot emitter has run out, so the end of its window has to be
// read from the clock.
bool ParticleSimulation::isEmitting() const {
    if (!playing_ || !settings.emissionEnabled) return false;
    if (settings.loop) return true;
    return time_ < settings.startDelay + settings.duration;
}

float ParticleSimulation::length() const {
    // The negative value marks an endless emitter; callers test for it before comparing lengths.
    if (settings.loop) return -1.0f;
    float life = settings.startLifetime.max;
    // Duration and lifetime are not added: delay 1, duration 2 and a lifetime of up to 5 give 6.
    float body = settings.rateOverTime <= 0 ? life : std::max(settings.duration, life);
    return settings.startDelay + body;
}

float ParticleSimulation::sizeOf(const Particle& p) const {
    float u = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
    return p.startSize * evaluateCurve(settings.sizeOverLifetime, u);
}

Color ParticleSimulation::colorOf(const Particle& p) const {
    float u = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
    Color m = evaluateGradient(settings.colorOverLifetime, u);
    const Color& s = p.startColor;
    return {s.r * m.r, s.g * m.g, s.b * m.b, s.a * m.a};
}

void ParticleSimulation::emit(int count, const glm::mat4& emitter) {
    const float pi = std::numbers::pi_v<float>;
    // Particles beyond the cap are dropped, not owed: step has already taken them off emitCarry_.
    for (int i = 0; i < count && int(particles_.size()) < settings.maxParticles; ++i) {
        glm::vec3 dir(0, 1, 0);
        switch (settings.shape) {
            case EmitterShape::Point:
                break;
            case EmitterShape::Sphere: {
                // A uniform height z with a uniform angle spreads directions evenly over the
                // sphere; two uniform angles would crowd them at the poles.
                float z = random_.valueFloat() * 2 - 1, a = random_.valueFloat() * 2 * pi;
                float r = std::sqrt(std::max(0.0f, 1 - z * z));
                dir = {r * std::cos(a), z, r * std::sin(a)};
                break;
            }
            case EmitterShape::Cone: {
                float half = glm::radians(settings.shapeAngle);
                // Uniform in the cosine, for an even spread over the cap. With a half-angle of 25
                // degrees cosT runs from 1 (straight up) down to about 0.906 (the rim).
                float cosT = 1 - random_.valueFloat() * (1 - std::cos(half));
                float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
                float a = random_.valueFloat() * 2 * pi;
                dir = {sinT * std::cos(a), cosT, sinT * std::sin(a)};
                break;
            }
            case EmitterShape::Circle: {
                float a = random_.valueFloat() * 2 * pi;
                dir = {std::cos(a), std::sin(a), 0};
                break;
            }
        }
        Particle p;
        glm::vec3 localPos = settings.shape == EmitterShape::Point ? glm::vec3(0) : dir * settings.shapeRadius;
        float speed = settings.startSpeed.sample(random_);
        if (settings.worldSpace) {
            p.position = glm::vec3(emitter * glm::vec4(localPos, 1));
            p.velocity = glm::vec3(emitter * glm::vec4(dir, 0));
            // Renormalising keeps the emitter's scale out of the speed, while the spawn offset
            // above is scaled. A matrix that flattens the direction to zero leaves the particle at
            // rest.
            float len = glm::length(p.velocity);
            if (len > 0) p.velocity *= speed / len;
        } else {
            // Local particles are stored untransformed and placed by the emitter's matrix when
            // drawn, so gravity pulls them along the emitter's own y axis.
            p.position = localPos;
            p.velocity = dir * speed;
        }
        // The floor keeps age / lifetime finite in sizeOf and colorOf.
        p.lifetime = std::max(1e-3f, settings.startLifetime.sample(random_));
        p.startSize = settings.startSize.sample(random_);
        p.rotation = settings.startRotation.sample(random_);
        p.angularVelocity = settings.angularVelocity.sample(random_);
        p.startColor = settings.startColor;
        particles_.push_back(p);
    }
}

void ParticleSimulation::step(float dt, const glm::mat4& emitter) {
    if (dt < 0) dt = 0;
    // Age and move what is alive first, so particles born this step start fresh.
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the move already includes this step's gravity.
        p.velocity.y -= settings.gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    // Expired particles go before emission, which frees their places under maxParticles for the
    // new ones.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;

    // nextBurst_ moves through the list once per cycle and stops at the first burst still to come,
    // so the list must be in time order. Checking first avoids a sort on every step.
    if (!std::is_sorted(settings.bursts.begin(), settings.bursts.end(),
                        [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; }))
        std::sort(settings.bursts.begin(), settings.bursts.end(),
                  [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    float before = time_;
    // The clock also runs through the start delay and while emission is off.
    time_ += dt;
    if (!settings.emissionEnabled) return;
    const float duration = std::max(settings.duration, 1e-3f);
    // Walk the emission window in cycle-sized pieces so long steps and loops stay exact.
    float from = std::max(before - settings.startDelay, 0.0f);
    float to = time_ - settings.startDelay;
    if (to <= 0) return;
    if (!settings.loop) to = std::min(to, duration);
    while (from < to) {
        // With duration 5, a looping step from 4.9 to 5.2 is handled as 4.9 to 5.0 in cycle 0 and
        // 5.0 to 5.2 in cycle 1, where a burst at 0.1 fires again.
        float cycleStart = cycle_ * duration;
        float cycleEnd = cycleStart + duration;
        float segEnd = std::min(to, cycleEnd);
        for (; nextBurst_ < settings.bursts.size(); ++nextBurst_) {
            const auto& b = settings.bursts[nextBurst_];
            // The end of a piece is exclusive: a burst exactly on it waits for the next piece, so
            // it can't fire twice. A burst timed at or past the duration is never reached.
            if (cycleStart + b.time >= segEnd) break;
            emit(b.count, emitter);
        }
        // Keeps the fraction between steps so low rates still emit. At rate 10 and steps of 0.016
        // s each adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
        emitCarry_ += (segEnd - from) * settings.rateOverTime;
        int n = int(emitCarry_);
        emitCarry_ -= float(n);
        emit(n, emitter);
        from = segEnd;
        if (segEnd >= cycleEnd && settings.loop) {
            ++cycle_;
            nextBurst_ = 0;
        } else if (segEnd >= cycleEnd) {
            break;
        }
    }
}

}  // namespace engine

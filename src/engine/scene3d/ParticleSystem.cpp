/*
 * Puts a particle simulation on a game object: readFields fills its settings, Awake may start it,
 * Update steps it with the object's current matrix, and the particles are drawn either as 3D
 * billboards or as UI quads. Both drawing paths read the same simulation and apply the emitter's
 * matrix themselves when particles are stored in local space. Enabled emitters are also kept in a
 * shared list of plain pointers that all() exposes. The static helpers work on a whole object tree
 * and go through the emitters' own methods.
 */
#include "engine/scene3d/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpritePainters.h"
#include "engine/scene3d/RenderQueue3D.h"

namespace engine {

namespace {
// Built on first use, so it doesn't depend on the order in which static objects are initialised.
// Enabling and disabling change this vector, so a loop over all() must do neither.
std::vector<ParticleSystem*>& registry() {
    static std::vector<ParticleSystem*> all;
    return all;
}

constexpr const char* kDefaultSprite = "Generated/particle_soft";

// A soft white disc for particles that name no sprite.
Picture paintSoftDisc() {
    Picture pic(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The half-pixel offset measures from pixel centres, which keeps the disc symmetric:
            // the outer columns sit at -15.5/16 and 15.5/16.
            float dx = (x + 0.5f - 16) / 16, dy = (y + 0.5f - 16) / 16;
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // A smoothstep doubled and capped at 1: solid out to half the radius, then fading to
            // nothing at the rim. At distance 0.75, a is 0.25 and the alpha is about 0.31.
            pic.setPixel(x, y, Color(1, 1, 1, std::min(1.0f, 2.0f * a * a * (3 - 2 * a))));
        }
    return pic;
}

const Sprite* particleSprite(Renderer& r, const std::string& path) {
    // The static initialiser runs once, on the first call, so the painter is registered before the
    // default sprite is looked up below.
    static const bool registered = [] {
        SpritePainters::add(kDefaultSprite, paintSoftDisc);
        return true;
    }();
    (void)registered;
    // A named sprite that can't be found falls through to the soft disc.
    if (!path.empty()) {
        if (const Sprite* s = r.sprite(path)) return s;
    }
    return r.sprite(kDefaultSprite);
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::all() { return registry(); }

void ParticleSystem::Awake() {
    // restart rather than play, so an emitter starts from time zero with no particles.
    if (sim_.settings.playOnAwake) sim_.restart();
}

void ParticleSystem::OnEnable() { registry().push_back(this); }
void ParticleSystem::OnDisable() { std::erase(registry(), this); }

void ParticleSystem::Emit(int count) {
    // Uses the matrix of this moment, not that of the last Update. The emitter's particle cap
    // still applies.
    if (count > 0) sim_.emitNow(count, transform().localToWorldMatrix());
}

void ParticleSystem::Update(float dt) { sim_.step(dt, transform().localToWorldMatrix()); }

bool ParticleSystem::inUiSpace() const { return gameObject().rectTransform() != nullptr; }

// Lengths come from the settings, not from the time already played, so the answer is the same
// before and during the effect.
float ParticleSystem::EffectLength(const GameObject& root) {
    float longest = 0;
    for (const ParticleSystem* p : root.GetComponentsInChildren<ParticleSystem>(true)) {
        if (!p->emissionEnabled()) continue;
        float l = p->length();
        // One looping emitter makes the whole effect endless. The -1 has to leave here, because
        // the maximum below would swallow it.
        if (l < 0) return -1;
        longest = std::max(longest, l);
    }
    return longest;
}

void ParticleSystem::RestartAll(GameObject& root) {
    for (ParticleSystem* p : root.GetComponentsInChildren<ParticleSystem>(true)) p->Restart();
}

void ParticleSystem::StopAll(GameObject& root, bool clear) {
    for (ParticleSystem* p : root.GetComponentsInChildren<ParticleSystem>(true)) p->Stop(clear);
}

// Queues one billboard per live particle. The fields set before the loop are shared by them all;
// the loop overwrites the rest for each particle.
void ParticleSystem::submit3D(Renderer& renderer, RenderQueue3D& queue) const {
    if (sim_.particles().empty()) return;
    // Without a sprite, particles are flat discs: the software renderer fills those far faster.
    const Sprite* sprite = this->sprite.empty() ? nullptr : particleSprite(renderer, this->sprite);
    const glm::mat4& emitter = transform().localToWorldMatrix();
    const bool local = !sim_.settings.worldSpace;
    RenderQueue3D::BillboardDraw b;
    b.texture = sprite ? sprite->texture : nullptr;
    b.pixels = sprite ? sprite->pixels.get() : nullptr;
    b.discSides = 8;
    b.depthBias = depthBias;
    for (const Particle& p : sim_.particles()) {
        // Local positions follow the emitter as it moves now; world positions were fixed by the
        // matrix they were born with.
        b.center = local ? glm::vec3(emitter * glm::vec4(p.position, 1)) : p.position;
        // The size is the particle's own: the emitter's scale shifts local centres but does not
        // enlarge the quads, unlike in drawUI.
        float s = sim_.sizeOf(p);
        b.size = {s, s};
        b.rollDegrees = p.rotation;
        b.color = sim_.colorOf(p);
        queue.submitBillboard(b);
    }
}

void ParticleSystem::draw(UIDrawContext& ctx) {
    if (!inUiSpace() || !ctx.renderer) return;
    // UI space is screen pixels with y up; the renderer's canvas has y down.
    glm::mat4 flip(1.0f);
    // The matrix is column-major, so this makes y' = screenHeight - y: on a canvas 1080 high, y =
    // 100 lands at 980.
    flip[1][1] = -1.0f;
    flip[3][1] = ctx.screenHeight;
    drawUI(*ctx.renderer, flip, ctx.alpha);
}

void ParticleSystem::drawUI(Renderer& renderer, const glm::mat4& worldToCanvas, float alpha) const {
    if (sim_.particles().empty() || alpha <= 0) return;
    // Unlike in submit3D, an empty name means the soft disc here, since UI particles are drawn as
    // sprite quads.
    const Sprite* sprite = particleSprite(renderer, this->sprite.empty() ? kDefaultSprite : this->sprite);
    const glm::mat4& emitter = transform().localToWorldMatrix();
    const bool local = !sim_.settings.worldSpace;
    // Canvas pixels per particle unit: the emitter's scale (a canvas scaler's included) and the mapping's.
    float unit = glm::length(glm::vec3(worldToCanvas[0])) * std::abs(transform().lossyScale().x);
    for (const Particle& p : sim_.particles()) {
        glm::vec3 world = local ? glm::vec3(emitter * glm::vec4(p.position, 1)) : p.position;
        glm::vec2 c = glm::vec2(worldToCanvas * glm::vec4(world, 1));
        float half = sim_.sizeOf(p) * unit * 0.5f;
        float r = glm::radians(p.rotation);
        // Canvas y points down: an anticlockwise turn goes the other way on screen.
        glm::vec2 ax(std::cos(r) * half, -std::sin(r) * half), ay(std::sin(r) * half, std::cos(r) * half);
        // Corners run from the top left, clockwise on screen for an unrotated particle; ay points
        // down the canvas.
        glm::vec2 corners[4] = {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
        Color col = sim_.colorOf(p);
        col.a *= alpha;
        renderer.drawQuad(corners, col, sprite);
    }
}

}  // namespace engine

namespace engine {

namespace {

// Returns false only for a malformed value, after reporting it. A missing key counts as success
// and leaves out untouched, so the default stays.
bool readRange(const FieldReader& r, std::string_view key, FloatRange& out) {
    const auto* v = r.raw(key);
    if (!v) return true;
    if (v->is_number()) {
        out = FloatRange(v->get<float>());
        return true;
    }
    if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number()) {
        out = FloatRange((*v)[0].get<float>(), (*v)[1].get<float>());
        return true;
    }
    r.fail(key, "must be a number or [min, max]");
    return false;
}

}  // namespace

// Fills the settings over their defaults. A malformed range ends the reading at once; a bad value
// further down is reported and reading goes on with the next field.
void ParticleSystem::readFields(const FieldReader& r) {
    ParticleSettings& s = sim_.settings;
    r.get("duration", s.duration);
    r.get("loop", s.loop);
    r.get("startDelay", s.startDelay);
    // The chain stops at the first bad range, so at most one of them is reported and the fields
    // below keep their earlier values.
    if (!readRange(r, "startLifetime", s.startLifetime) || !readRange(r, "startSpeed", s.startSpeed) ||
        !readRange(r, "startSize", s.startSize) || !readRange(r, "startRotation", s.startRotation) ||
        !readRange(r, "angularVelocity", s.angularVelocity))
        return;
    r.get("startColor", s.startColor);
    r.get("gravity", s.gravity);
    r.get("rate", s.rateOverTime);
    r.get("maxParticles", s.maxParticles);
    r.get("emission", s.emissionEnabled);
    r.get("worldSpace", s.worldSpace);
    r.get("playOnAwake", s.playOnAwake);
    r.get("angle", s.shapeAngle);
    r.get("radius", s.shapeRadius);
    r.get("sprite", sprite);
    r.get("depthBias", depthBias);
    std::string shape;
    // An unknown name is reported and leaves the shape as it was.
    if (r.get("shape", shape)) {
        if (shape == "point") s.shape = EmitterShape::Point;
        else if (shape == "sphere") s.shape = EmitterShape::Sphere;
        else if (shape == "cone") s.shape = EmitterShape::Cone;
        else if (shape == "circle") s.shape = EmitterShape::Circle;
        else r.fail("shape", "unknown shape \"" + shape + "\" (point, sphere, cone, circle)");
    }
    if (s.duration <= 0) r.fail("duration", "must be above 0 seconds");
    if (s.maxParticles < 0 || s.maxParticles > 100000) r.fail("maxParticles", "must be 0 to 100000");
    // A list that is present replaces the old one entirely. Reading stops at the first bad entry,
    // and the good ones before it stay: [[0, 5], [1, "x"]] keeps one burst. Order doesn't matter
    // here because step sorts the bursts.
    if (const auto* b = r.raw("bursts")) {
        s.bursts.clear();
        bool ok = b->is_array();
        for (size_t i = 0; ok && i < b->size(); ++i) {
            const auto& e = (*b)[i];
            // The type tests must come before get<int>, which is only reached once the entry is
            // known to hold a number.
            ok = e.is_array() && e.size() == 2 && e[0].is_number() && e[1].is_number() && e[1].get<int>() >= 0;
            if (ok) s.bursts.push_back({e[0].get<float>(), e[1].get<int>()});
        }
        if (!ok) r.fail("bursts", "must be a list of [time, count]");
    }
    // Keys keep the order they are listed in, and evaluateCurve needs ascending t. An empty list
    // leaves the start size unscaled, as its fallback is 1.
    if (const auto* c = r.raw("sizeOverLifetime")) {
        s.sizeOverLifetime.clear();
        bool ok = c->is_array();
        for (size_t i = 0; ok && i < c->size(); ++i) {
            const auto& e = (*c)[i];
            ok = e.is_array() && e.size() == 2 && e[0].is_number() && e[1].is_number();
            if (ok) s.sizeOverLifetime.push_back({e[0].get<float>(), e[1].get<float>()});
        }
        if (!ok) r.fail("sizeOverLifetime", "must be a list of [t, size]");
    }
    // Handled like the size keys; with no keys the gradient is white, so the start colour shows
    // unchanged.
    if (const auto* c = r.raw("colorOverLifetime")) {
        s.colorOverLifetime.clear();
        bool ok = c->is_array();
        for (size_t i = 0; ok && i < c->size(); ++i) {
            const auto& e = (*c)[i];
            Color col;
            ok = e.is_array() && e.size() == 2 && e[0].is_number() && FieldReader::toColor(e[1], col);
            if (ok) s.colorOverLifetime.push_back({e[0].get<float>(), col});
        }
        if (!ok) r.fail("colorOverLifetime", "must be a list of [t, colour]");
    }
}

ZORV_REGISTER_COMPONENT(ParticleSystem)

}  // namespace engine

#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/scene3d/ParticleSimulation.h"

namespace engine {

class GameObject;
class Renderer;
class RenderQueue3D;

// CPU particles on an object. In the 3D world they are camera-facing quads;
// on an object with a RectTransform they live in UI space and its canvas draws
// them in tree order like any graphic (they never catch touches). The emitter's
// parameters are readable so the game can tell how long an effect lasts.
class ParticleSystem : public Graphic {
    ZORV_COMPONENT(ParticleSystem)
public:
    ParticleSystem() { raycastTarget_ = false; }
    ParticleSystem(const ParticleSystem&) = default;
    void draw(UIDrawContext& ctx) override;
    bool hitTest(glm::vec2) const override { return false; }

    void readFields(const FieldReader& r) override;
    std::string sprite;  // flat round particles when empty ("Generated/particle_soft" is a soft one)
    float depthBias = 0.1f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<ParticleSystem*>& all();
    void Update(float dt) override;

    ParticleSettings& settings() { return sim_.settings; }
    const ParticleSettings& settings() const { return sim_.settings; }

    void Play() { sim_.play(); }
    void Stop(bool clear = false) { sim_.stop(clear); }
    void Clear() { sim_.clear(); }
    void Restart() { sim_.restart(); }
    // A burst of count particles from where the emitter stands now, whether it plays or not.
    void Emit(int count);
    bool isPlaying() const { return sim_.isPlaying(); }
    bool isEmitting() const { return sim_.isEmitting(); }
    bool isAlive() const { return sim_.isAlive(); }
    int particleCount() const { return int(sim_.particles().size()); }
    const ParticleSimulation& simulation() const { return sim_; }

    float duration() const { return sim_.settings.duration; }
    bool loop() const { return sim_.settings.loop; }
    void setLoop(bool on) { sim_.settings.loop = on; }
    float startDelay() const { return sim_.settings.startDelay; }
    float startLifetime() const { return sim_.settings.startLifetime.max; }
    float emissionRate() const { return sim_.settings.rateOverTime; }
    bool emissionEnabled() const { return sim_.settings.emissionEnabled; }
    void setEmissionEnabled(bool on) { sim_.settings.emissionEnabled = on; }
    // This emitter's length: -1 when it loops (see ParticleSimulation::length).
    float length() const { return sim_.length(); }

    // Over every emitter in the object and below it with emission on: -1 when any
    // loops, else the longest length; 0 when there is none.
    static float EffectLength(const GameObject& root);
    // Plays, stops or restarts every emitter in the object and below it.
    static void RestartAll(GameObject& root);
    static void StopAll(GameObject& root, bool clear = false);

    bool inUiSpace() const;
    void submit3D(Renderer& renderer, RenderQueue3D& queue) const;
    // Draws UI-space particles; `worldToCanvas` maps the UI world (y-up) to canvas pixels (y-down).
    void drawUI(Renderer& renderer, const glm::mat4& worldToCanvas, float alpha = 1.0f) const;

private:
    ParticleSimulation sim_;
};

}  // namespace engine

#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/scene3d/Mesh.h"

namespace engine {

class Renderer;
class RenderQueue3D;

// Draws a primitive shape, flat-shaded by the scene's light, in a colour and
// optionally textured with a sprite. Material values are named floats that
// effects read ("_tickWidth", "_enable" of the tick bar).
class MeshRenderer : public Component {
    ZORV_COMPONENT(MeshRenderer)
public:
    void readFields(const FieldReader& r) override;
    PrimitiveType primitive = PrimitiveType::Box;
    Color color = Color::white();
    std::string sprite;     // path under assets/ (or a painter), empty for none
    std::string material;   // "" (plain) or "tickBar"
    bool lit = true;
    bool doubleSided = false;
    float depthBias = 0;    // moves it forward in the back-to-front sort (decals)

    void OnEnable() override;
    void OnDisable() override;
    // Queues the mesh (with its tick marks when it is a tick bar) for the camera of `queue`.
    void submit(Renderer& renderer, RenderQueue3D& queue) const;
    // Every running mesh renderer, in the order they were enabled.
    static const std::vector<MeshRenderer*>& all();

    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name, float fallback = 0) const;
    bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }

    // Added to the shaded colour (a highlight's flash); not saved in prefabs.
    glm::vec3 emission{0.0f};
    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }

private:
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
